#pragma once
// Reading a Horizons observer table: the date of a row, the values of a comma-separated row,
// the target line with its designation and name, and the stored target of the data folder.

#include <optional>
#include <string>
#include <string_view>

#include "imagemodel/ephemeris_point.h"

// Seconds since 1970 UTC of a row labelled " YYYY-Mon-DD HH:MM", " YYYY-Mon-DD HH:MM:SS" or
// " YYYY-Mon-DD HH:MM:SS.fff"; nothing when the year (1600 to 3000), the month name or the day
// (1 to 31) does not fit.
std::optional<double> ParseHorizonsDate(std::string_view row);

// The point's values from the row's fields, and the Sun's and Moon's altitude and azimuth at
// time (seconds since 1970) for the site (degrees, north and east positive). The time slot is
// the caller's.
void ParseHorizonsEphemerisRow(std::string_view row, EphemerisPoint& point, double time,
                               double latitude, double longitude);

struct HorizonsTarget {
  std::string designation;
  std::string name;
};
// From a line holding "Target body name: "; nothing for another line.
std::optional<HorizonsTarget> ParseTargetBodyName(std::string_view line);

// /stored_comet_name.txt of the data folder: the time now, the designation and the name.
bool SaveStoredCometName(std::string_view designation, std::string_view name);
std::optional<HorizonsTarget> LoadStoredCometName();
