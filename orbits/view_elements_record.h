#pragma once
// The heliocentric elements a user types or copies from a fitted orbit, in one of three forms,
// kept in settings_view_elements.dat (int32 version 0x1FFFF, then a 200-byte record).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orbits/orbit_result.h"

inline constexpr std::string_view kViewElementsFile = "/settings_view_elements.dat";
inline constexpr std::int32_t kViewElementsVersion = 0x1FFFF;
inline constexpr std::size_t kViewElementsBytes = 200;

inline constexpr std::int32_t kElementsAsteroid = 100;
inline constexpr std::int32_t kElementsPerihelion = 101;  // the "Comet" form
inline constexpr std::int32_t kElementsStateVector = 102;

struct ViewElementsRecord {
  std::array<double, 6> state{};  // x, y, z, vx, vy, vz
  double epoch = 0.0;             // Julian Date
  double e = 0.0;
  double i = 0.0;  // degrees
  double argPeri = 0.0;
  double node = 0.0;
  double a = 0.0;
  double m = 0.0;
  double h = 0.0;
  double g = 0.0;
  double q = 0.0;
  double tp = 0.0;  // Julian Date of perihelion
  std::int32_t type = kElementsAsteroid;
  double stateEpoch = 0.0;
};

std::vector<unsigned char> EncodeViewElementsFile(const ViewElementsRecord& record);
// Nothing for a short file or another version word.
std::optional<ViewElementsRecord> DecodeViewElementsFile(std::span<const unsigned char> bytes);
// The defaults when the file is missing or not of this version.
ViewElementsRecord LoadViewElements();
bool SaveViewElements(const ViewElementsRecord& record);

// The record of a fitted orbit: perihelion elements when M is 0 or a is negative, else
// mean-anomaly elements.
ViewElementsRecord ViewElementsFromOrbit(const OrbitSolution& orbit);
// The orbit an ephemeris request carries: only the fields of the record's form.
OrbitSolution EphemerisOrbitOf(const ViewElementsRecord& record);
