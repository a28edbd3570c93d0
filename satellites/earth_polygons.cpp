#include "satellites/earth_polygons.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t kMaxLine = 4094;

// Up to the first tab, CR or LF, split at runs of spaces.
std::vector<std::string> Tokens(std::string_view line) {
  const std::size_t end = line.find_first_of("\t\r\n");
  if (end != std::string_view::npos) line = line.substr(0, end);
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) tokens.emplace_back(line.substr(start, i - start));
  }
  return tokens;
}

bool ToDouble(const std::string& token, double& value) {
  char* end = nullptr;
  value = std::strtod(token.c_str(), &end);
  return end != token.c_str() && *end == '\0';
}

}  // namespace

std::vector<EarthPolygonPoint> ParseEarthPolygons(std::string_view text) {
  std::vector<EarthPolygonPoint> points;
  bool startNext = false;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    line = line.substr(0, kMaxLine);
    if (line.empty()) continue;
    if (line.starts_with("NEW")) {
      startNext = true;
      continue;
    }
    const char c = line.front();
    if (c != '-' && (c < '0' || c > '9')) continue;
    const std::vector<std::string> tokens = Tokens(line);
    EarthPolygonPoint p;
    if (tokens.size() != 3 || !ToDouble(tokens[0], p.x) || !ToDouble(tokens[1], p.y) ||
        !ToDouble(tokens[2], p.z))
      continue;
    p.startsPolygon = startNext;
    startNext = false;
    points.push_back(p);
  }
  return points;
}

std::string EarthPolygonsPath(std::string_view exeFolder) {
  return std::string(exeFolder) + "/000_misc/earth_polygons.xyz";
}

std::optional<std::vector<EarthPolygonPoint>> LoadEarthPolygons(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ParseEarthPolygons(text.str());
}
