#pragma once
// The coastlines of the satellite viewer's space views: NEW/END blocks of Earth-fixed x y z
// points in km, one point a line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EarthPolygonPoint {
  double x = 0.0;  // toward longitude 0 on the equator
  double y = 0.0;
  double z = 0.0;  // toward the north pole
  bool startsPolygon = false;
};

// The points of the file's text; lines that are not three numbers are skipped.
std::vector<EarthPolygonPoint> ParseEarthPolygons(std::string_view text);

// "/000_misc/earth_polygons.xyz" under the folder.
std::string EarthPolygonsPath(std::string_view exeFolder);

// Nothing when the file cannot be opened or read whole.
std::optional<std::vector<EarthPolygonPoint>> LoadEarthPolygons(const std::string& path);

inline constexpr const char* kEarthPolygonsOpenError =
    "Could not open 'earth_polygons.xyz' for reading.";
