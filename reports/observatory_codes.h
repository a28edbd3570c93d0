#pragma once
// The Minor Planet Center's list of observatory codes (ObsCodes.html): one fixed-column line per
// station with its code, longitude, parallax constants and name.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ObsCodeEntry {
  std::string name;        // as in the line, not trimmed; at most 255 bytes
  std::string code;        // trimmed; at most 15 bytes
  double rhoCos = 0.0;     // parallax constants, in equatorial radii
  double rhoSin = 0.0;     // negative south
  double latitude = 0.0;   // geodetic, degrees, negative south
  double longitude = 0.0;  // degrees east of Greenwich, -180 to below 180
  double height = 0.0;     // metres above the reference ellipsoid
};

using ObsCodeList = std::vector<ObsCodeEntry>;

// The longest line the list is read in; a longer one is read as several.
inline constexpr std::size_t kObsCodesLineBytes = 4094;

// Appends at most one entry.
void ParseObsCodeLine(std::string_view line, ObsCodeList& list);
// Empties the list and appends the entries of every line; false when the file cannot be read.
bool ReadObsCodesFile(std::string_view path, ObsCodeList& list);
// The number of entries ReadObsCodesFile finds; 0 when the file cannot be read.
int CountObsCodes(std::string_view path);
// The first entry whose code is exactly code.
std::optional<ObsCodeEntry> FindObsCode(std::span<const ObsCodeEntry> list, std::string_view code);

struct GeodeticPlace {
  double latitude = 0.0;  // degrees
  double height = 0.0;    // metres
};
// Geocentric parallax constants to geodetic latitude and height (Borkowski's closed form).
GeodeticPlace GeodeticFromParallax(double rhoCos, double rhoSin);

// Copies the list, overwriting, to "ObsCodes.html" and then "ObsCodes.htm" in folder, where the
// orbit program expects it: 0 when both copies succeeded, else the step that failed (1 or 2).
int CopyObsCodesToFolder(std::string_view listPath, std::string_view folder);
