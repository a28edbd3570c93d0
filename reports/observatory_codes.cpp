#include "reports/observatory_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"

namespace {

constexpr double kPolarRadius = 0.9966471416431749;  // equatorial radii
constexpr double kEarthRadiusMetres = 6378140.0;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr std::size_t kCodeBytes = 15;
constexpr std::size_t kNameBytes = 255;
constexpr std::uint64_t kMostFileBytes = std::uint64_t{64} << 20;

// Columns from 1, as the list gives them; fields past the line's end are empty.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string_view TrimField(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\r' || field.back() == '\n'))
    field.remove_suffix(1);
  return field;
}

}  // namespace

GeodeticPlace GeodeticFromParallax(double rhoCos, double rhoSin) {
  constexpr double a = 1.0;
  constexpr double b = kPolarRadius;
  const double r = std::fabs(rhoCos);
  const double z = rhoSin;
  const double absZ = std::fabs(z);
  double phi = 0.0;
  double h = 0.0;
  if (r == 0.0) {
    // On the axis: a pole, height above the polar radius.
    phi = M_PI / 2;
    h = absZ - b;
  } else {
    const double e = (b * absZ - (a * a - b * b)) / (a * r);
    const double f = (b * absZ + (a * a - b * b)) / (a * r);
    const double p = 4.0 / 3.0 * (e * f + 1.0);
    const double q = 2.0 * (e * e - f * f);
    const double d = p * p * p + q * q;
    const double v = d >= 0.0
                         ? std::cbrt(std::sqrt(d) - q) - std::cbrt(std::sqrt(d) + q)
                         : 2.0 * std::sqrt(-p) * std::cos(std::acos(q / (p * std::sqrt(-p))) / 3.0);
    const double g = (std::sqrt(e * e + v) + e) / 2.0;
    const double t = std::sqrt(g * g + (f - v * g) / (2.0 * g - e)) - g;
    phi = std::atan2(a * (1.0 - t * t), 2.0 * b * t);
    h = (r - a * t) * std::cos(phi) + (absZ - b) * std::sin(phi);
  }
  if (rhoCos < 0.0) phi = M_PI - phi;
  if (z < 0.0) phi = -phi;
  return {phi * kDegreesPerRadian, h * kEarthRadiusMetres};
}

void ParseObsCodeLine(std::string_view line, ObsCodeList& list) {
  if (line.size() <= 4) return;
  const std::string_view code = TrimField(Columns(line, 1, 4));
  const std::string_view longitude = TrimField(Columns(line, 5, 13));
  const std::string_view rhoCos = TrimField(Columns(line, 14, 21));
  const std::string_view rhoSin = TrimField(Columns(line, 22, 30));
  std::string_view name = Columns(line, 31, line.size());
  name = name.substr(0, name.find_first_of("\r\n"));
  if (code.size() < 2 || name.size() < 2 || code == "Code") return;

  ObsCodeEntry entry;
  entry.code = std::string(code.substr(0, kCodeBytes));
  entry.name = std::string(name.substr(0, kNameBytes));
  entry.longitude = ReadLeadingDouble(longitude);
  if (entry.longitude >= 180.0) entry.longitude -= 360.0;
  entry.rhoCos = ReadLeadingDouble(rhoCos);
  entry.rhoSin = ReadLeadingDouble(rhoSin);
  if (entry.rhoCos != 0.0 || entry.rhoSin != 0.0) {
    const GeodeticPlace place = GeodeticFromParallax(entry.rhoCos, entry.rhoSin);
    entry.latitude = place.latitude;
    entry.height = place.height;
  }
  list.push_back(std::move(entry));
}

bool ReadObsCodesFile(std::string_view path, ObsCodeList& list) {
  list.clear();
  const auto bytes = ReadWholeFile(path, kMostFileBytes);
  if (!bytes) return false;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  while (!text.empty()) {
    // Up to and with the line feed, at most the longest line.
    const std::size_t end = std::min(text.find('\n'), text.size() - 1);
    const std::size_t take = std::min(end + 1, kObsCodesLineBytes);
    ParseObsCodeLine(text.substr(0, take), list);
    text.remove_prefix(take);
  }
  return true;
}

int CountObsCodes(std::string_view path) {
  ObsCodeList list;
  ReadObsCodesFile(path, list);
  return static_cast<int>(list.size());
}

std::optional<ObsCodeEntry> FindObsCode(std::span<const ObsCodeEntry> list, std::string_view code) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [code](const ObsCodeEntry& e) { return e.code == code; });
  if (found == list.end()) return std::nullopt;
  return *found;
}

int CopyObsCodesToFolder(std::string_view listPath, std::string_view folder) {
  const std::string base = std::string(folder) + "/ObsCodes.htm";
  if (!CopyFileNarrow(listPath, base + "l", false)) return 1;
  if (!CopyFileNarrow(listPath, base, false)) return 2;
  return 0;
}
