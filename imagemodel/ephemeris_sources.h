#pragma once
// Ephemeris points from their sources: Find_Orb's text output, the online orbit service's
// result file and satellite samples. Every point gets its pixel position in the first image.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "imagemodel/ephemeris_point.h"
#include "imagemodel/wcs_solution.h"

// The first image's plate solution (none: pixel positions unknown) and size.
struct EphemerisGeometry {
  const WCSSolution* solution = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

enum EphemerisSourceType : int {
  kEphSourceFindOrbText = 0,
  kEphSourceHorizons = 1,
  kEphSourceOnlineResult = 2,
  kEphSourceSatellites = 3
};

inline constexpr std::size_t kEphemerisRecordBytes = 376;
inline constexpr std::int32_t kEphemerisTag = 0x1ffff;
inline constexpr std::int32_t kOnlineResultEphemeris = 100;
// The result kind of an ephemeris for the session planner.
inline constexpr std::int32_t kOnlineResultPlanner = 101;

// Pixel x, y and the in-field flag from right ascension and declination.
void SetPixelPosition(EphemerisPoint& point, const EphemerisGeometry& geometry);

// One Find_Orb line of exactly 18 blank-separated numbers; false (nothing added) otherwise.
bool ParseEphemerisText(std::string_view line, EphemerisList& points,
                        const EphemerisGeometry& geometry);
// One 376-byte record of an ephemeris table.
void MakeEphemerisPoint(std::span<const unsigned char> record, EphemerisList& points,
                        const EphemerisGeometry& geometry);
// Every record of one table (tag, count, records); nothing for a bad tag or count, or a count
// whose records do not fit in the table.
void AddEphemerisPoints(std::span<const unsigned char> table, EphemerisList& points,
                        const EphemerisGeometry& geometry);

// One propagated sample of a satellite.
struct SatelliteSample {
  double time = 0.0;  // seconds since 1970
  double ra = 0.0, dec = 0.0;
  float altitude = 0.0f, azimuth = 0.0f;
  float value15 = 0.0f, value17 = 0.0f;
  float rate = 0.0f, positionAngle = 0.0f;
  std::int32_t shadow = 0;  // 0 when lit
};

void AddTlePoints(const EphemerisGeometry& geometry, EphemerisList& points,
                  std::span<const SatelliteSample> samples);
// Stable, by time.
void SortEphemerisPointsByTime(EphemerisList& points);

// The site Horizons rows are read for (degrees north and east positive, metres), and whether
// slot 10 holds the visibility (a TLE target) instead of the magnitude.
struct HorizonsRowSite {
  double latitude = 0.0, longitude = 0.0, altitudeMetres = 0.0;
  bool visibility = false;
};

// One Horizons row whose date reads; false (nothing added) otherwise.
bool ParseHorizonsLine(std::string_view line, EphemerisList& points,
                       const EphemerisGeometry& geometry, const HorizonsRowSite& site);

// Appends the points of a Find_Orb text file (type 0), a Horizons answer (type 1) or an
// online result file (type 2); false only when the file cannot be opened. Other types read
// nothing.
bool ReadEphemerisFile(std::string_view path, int type, EphemerisList& points,
                       const EphemerisGeometry& geometry, const HorizonsRowSite& site = {});

// The points of an online result file of resultKind (kOnlineResultEphemeris for the image set);
// nothing for another kind or a malformed file. False only when the file cannot be opened.
bool ReadOnlineResultFile(std::string_view path, std::int32_t resultKind, EphemerisList& points,
                          const EphemerisGeometry& geometry);

// <data folder>/ops/f<process id>/online_findorb_result.dat
std::string OnlineOrbitResultPath();
