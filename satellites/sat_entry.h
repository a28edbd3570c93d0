#pragma once
// A satellite that passes near the field, as the online service names it, and one kept match of
// a fast track with it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "satellites/sat_points.h"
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
  // The TLE block's catalogue data, as satellite lists show it.
  std::string tleIntlDesignator;
  std::string tleCatalogNumber;
  double tleEpoch = 0.0;  // seconds since 1970-01-01 UTC
  double tleEccentricity = 0.0;
  double tleInclination = 0.0;  // degrees
  double tleRaan = 0.0;         // degrees
  double tleMeanMotion = 0.0;   // revolutions per day
  double tleAltitude = 0.0;
  std::int32_t tleShadow = 0;
  std::int32_t tleId = 0;  // TLE store id of a refresh answer
  // A propagation run's points, one per time of times.
  std::vector<SatEphemerisPoint> ephemeris;
  std::vector<SatTrackPoint> track;
  double trackSpeed = 0.0;  // the matched track's motion, arcsec per minute
  double trackPA = 0.0;
  std::uint8_t selected = 0;
  std::int32_t rowIndex = 0;
};

// Line 0 (name), 1 or 2 of the TLE block.
inline const char* TleBlockLine(const SatEntry& entry, int line) {
  return entry.tle.data() + 100 * line;
}

// A zeroed entry whose TLE block holds the three lines (each cut to 99 characters).
SatEntry MakeTleOnlyEntry(std::string_view nameLine, std::string_view line1,
                          std::string_view line2);

struct SatMatch {
  float distance = 0.0f;  // arcmin
  SatEntry entry;
};
