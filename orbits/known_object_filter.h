#pragma once
// The filter that the Known Objects window applies to its list: ranges of magnitude, distance,
// speed and position angle, each switched on alone, and an exception for comets. Stored whole
// (128 bytes) in settings_filter_known_obj.dat, shared or per observatory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/orbit_record.h"

inline constexpr std::int32_t kKnownObjectFilterVersion = 0x20000;
inline constexpr std::int32_t kKnownObjectFilterOldVersion = 0x1ffff;  // 72 bytes, no comet byte
inline constexpr const char* kKnownObjectFilterFile = "settings_filter_known_obj.dat";

struct KnownObjectFilter {
  std::uint8_t magnitudeOn = 0;
  std::uint8_t distanceOn = 0;
  std::uint8_t speedOn = 0;
  std::uint8_t positionAngleOn = 0;
  std::uint8_t excludeComets = 0;
  std::uint8_t padding5[3]{};
  double magnitudeFrom = 0.0, magnitudeTo = 0.0;
  double distanceFrom = 0.0, distanceTo = 0.0;            // AU
  double speedFrom = 0.0, speedTo = 0.0;                  // arcseconds per minute
  double positionAngleFrom = 0.0, positionAngleTo = 0.0;  // degrees
  std::array<std::uint8_t, 56> reserved{};
};
static_assert(sizeof(KnownObjectFilter) == 128);
static_assert(offsetof(KnownObjectFilter, magnitudeFrom) == 8);
static_assert(offsetof(KnownObjectFilter, positionAngleTo) == 64);

std::vector<unsigned char> EncodeKnownObjectFilterFile(const KnownObjectFilter& filter);
// False, filter zeroed, for an unknown version word or a short file.
bool DecodeKnownObjectFilterFile(std::span<const unsigned char> bytes, KnownObjectFilter& filter);

// Zeroes the filter and reads the observatory's copy when the per-observatory flag says so and
// it exists, else the shared file. False when no file opens or its version is unknown.
bool LoadKnownObjectFilter(KnownObjectFilter& filter);
// Writes the observatory's copy (perObservatory) or the shared file.
bool SaveKnownObjectFilter(bool perObservatory, const KnownObjectFilter& filter);

// Whether the filter hides the record: any range that is on and misses it, unless comets are
// excepted and it is one. A position-angle range whose start lies above its end runs through 0.
bool IsFilteredOut(const KnownObjectFilter& filter, const OrbitRecord& record);
