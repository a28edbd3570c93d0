#pragma once
// A satellite that passes near the field, as the online service names it, and one kept match of
// a fast track with it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "satellites/sgp4_satellite.h"

// Element sets from SpaceTrack; any other source kind counts as "other".
inline constexpr std::int32_t kSatSourceSpaceTrack = 301;

struct SatEntry {
  std::string name;           // first identification text (ObjNum)
  std::string designation;    // second identification text (ObjName)
  std::vector<double> times;  // the service's per-time arrays
  std::vector<double> ra, dec;
  // Name line, line 1 at offset 100 and line 2 at offset 200, each NUL-terminated.
  std::array<char, 300> tle{};
  std::optional<Sgp4Satellite> elements;  // parsed; none: skipped by the matching
  double rate = 0.0;                      // apparent rate at the reference time, arcsec per minute
  double pa = 0.0;                        // degrees
  // Written into a track's copy by the matching.
  double matchSpeed = 0.0;  // arcsec per minute at the match time
  double matchPA = 0.0;
  double matchDistance = 0.0;    // arcmin
  double matchTimeOffset = 0.0;  // seconds
  std::int32_t timeCount = 0;
  std::int32_t sourceKind = 0;
};

struct SatMatch {
  float distance = 0.0f;  // arcmin
  SatEntry entry;
};
