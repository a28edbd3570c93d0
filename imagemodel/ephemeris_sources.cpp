#include "imagemodel/ephemeris_sources.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/earth_shadow.h"
#include "foundation/ops_path.h"
#include "foundation/time_conversions.h"
#include "imagemodel/horizons_rows.h"

namespace {

constexpr std::size_t kTextFields = 18;
constexpr std::int32_t kMaxBlocks = 9999;
constexpr std::int32_t kMaxBlockBytes = 104857600;
constexpr std::int32_t kMaxTableCount = 9999999;
constexpr double kKmPerAu = 149597870.7;
constexpr std::size_t kMostHorizonsLine = 4095;

double SecondsOfJulianDate(double jd) {
  double seconds = 0.0;
  JulianDateToTime64(jd, seconds);
  return seconds;
}

double DoubleAt(std::span<const unsigned char> record, std::size_t offset) {
  ByteReader reader(record.subspan(offset, 8));
  return reader.Double().value_or(0.0);
}

std::vector<double> SplitNumbers(std::string_view line) {
  std::vector<double> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    fields.push_back(std::atof(std::string(line.substr(i, end - i)).c_str()));
    i = end;
  }
  return fields;
}

std::optional<std::int32_t> ReadInt32(std::istream& in) {
  unsigned char raw[4];
  if (!in.read(reinterpret_cast<char*>(raw), 4)) return std::nullopt;
  return ByteReader(raw).Int32();
}

void ReadFindOrbText(std::istream& in, EphemerisList& points, const EphemerisGeometry& geometry) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    ParseEphemerisText(std::string_view(text).substr(start, end - start), points, geometry);
    start = end + 1;
  }
}

void ReadHorizonsText(std::string_view text, EphemerisList& points,
                      const EphemerisGeometry& geometry, const HorizonsRowSite& site) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    end = end == std::string_view::npos ? text.size() : end + 1;
    ParseHorizonsLine(text.substr(0, std::min(end, kMostHorizonsLine)), points, geometry, site);
    text.remove_prefix(end);
  }
}

// Blocks that do not fit what the header announced, or the file, end the reading there.
void ReadOnlineResult(std::istream& in, std::uint64_t fileSize, std::int32_t resultKind,
                      EphemerisList& points, const EphemerisGeometry& geometry) {
  const auto tag = ReadInt32(in), kind = ReadInt32(in), count = ReadInt32(in),
             largest = ReadInt32(in);
  if (!tag || !kind || !count || !largest) return;
  if (*tag != kEphemerisTag || *kind != resultKind) return;
  if (*count < 1 || *count > kMaxBlocks || *largest < 1 || *largest > kMaxBlockBytes) return;
  std::uint64_t position = 16;
  std::vector<unsigned char> block;
  for (std::int32_t b = 0; b < *count; ++b) {
    const auto size = ReadInt32(in);
    if (!size || *size < 0 || *size > *largest) return;
    position += 4;
    if (static_cast<std::uint64_t>(*size) > fileSize - std::min(position, fileSize)) return;
    block.resize(static_cast<std::size_t>(*size));
    if (!in.read(reinterpret_cast<char*>(block.data()), *size)) return;
    position += static_cast<std::uint64_t>(*size);
    AddEphemerisPoints(block, points, geometry);
  }
}

}  // namespace

void SetPixelPosition(EphemerisPoint& point, const EphemerisGeometry& geometry) {
  if (!geometry.solution) {
    point.values[kEphPixelX] = point.values[kEphPixelY] = -1.0;
    point.inField = kEphUnknown;
    return;
  }
  const PixelPosition p =
      geometry.solution->SkyToPixel(point.values[kEphRa], point.values[kEphDec]);
  point.values[kEphPixelX] = p.x;
  point.values[kEphPixelY] = p.y;
  const bool inside = p.x >= 0.0 && p.x < geometry.width && p.y >= 0.0 && p.y < geometry.height;
  point.inField = inside ? kEphInside : kEphOutside;
}

bool ParseEphemerisText(std::string_view line, EphemerisList& points,
                        const EphemerisGeometry& geometry) {
  const std::vector<double> f = SplitNumbers(line);
  if (f.size() != kTextFields) return false;
  EphemerisPoint p;
  p.values[kEphTime] = SecondsOfJulianDate(f[0]);
  p.values[kEphRa] = f[1];
  p.values[kEphDec] = f[2];
  p.values[kEphEarthDistance] = f[3];
  p.values[kEphSunDistance] = f[4];
  for (std::size_t k = 6; k < kTextFields; ++k) p.values[k + 1] = f[k];
  SetPixelPosition(p, geometry);
  points.push_back(p);
  return true;
}

bool ParseHorizonsLine(std::string_view line, EphemerisList& points,
                       const EphemerisGeometry& geometry, const HorizonsRowSite& site) {
  const std::optional<double> time = ParseHorizonsDate(line);
  if (!time) return false;
  EphemerisPoint p;
  p.values[kEphTime] = *time;
  ParseHorizonsEphemerisRow(line, p, *time, site.latitude, site.longitude);
  if (site.visibility) {
    EarthShadow shadow;
    const bool dark = shadow.IsInEarthShadow(
        site.latitude, site.longitude, site.altitudeMetres, p.values[kEphRa], p.values[kEphDec],
        p.values[kEphEarthDistance] * kKmPerAu, 2440587.5 + *time / 86400.0);
    p.values[kEphMagnitude] = dark ? 0.0 : 1.0;
  }
  SetPixelPosition(p, geometry);
  points.push_back(p);
  return true;
}

void MakeEphemerisPoint(std::span<const unsigned char> record, EphemerisList& points,
                        const EphemerisGeometry& geometry) {
  if (record.size() < kEphemerisRecordBytes) return;
  struct Field {
    std::size_t offset, slot;
  };
  static constexpr Field kFields[] = {
      {168, kEphRa}, {176, kEphDec}, {184, 10}, {192, 11}, {200, 12}, {208, 1},
      {216, 0},      {224, 7},       {232, 8},  {240, 9},  {248, 5},  {256, 6},
      {264, 13},     {272, 14},      {280, 15}, {288, 16}, {296, 17}, {304, 18}};
  EphemerisPoint p;
  p.values[kEphTime] = SecondsOfJulianDate(DoubleAt(record, 312));
  for (const Field& f : kFields) p.values[f.slot] = DoubleAt(record, f.offset);
  SetPixelPosition(p, geometry);
  points.push_back(p);
}

void AddEphemerisPoints(std::span<const unsigned char> table, EphemerisList& points,
                        const EphemerisGeometry& geometry) {
  ByteReader reader(table);
  const auto tag = reader.Int32(), count = reader.Int32();
  if (!tag || !count || *tag != kEphemerisTag || *count < 1 || *count > kMaxTableCount) return;
  const std::uint64_t bytes = static_cast<std::uint64_t>(*count) * kEphemerisRecordBytes;
  if (bytes > reader.remaining()) return;
  for (std::int32_t i = 0; i < *count; ++i)
    MakeEphemerisPoint(table.subspan(8 + i * kEphemerisRecordBytes, kEphemerisRecordBytes), points,
                       geometry);
}

void AddTlePoints(const EphemerisGeometry& geometry, EphemerisList& points,
                  std::span<const SatelliteSample> samples) {
  for (const SatelliteSample& s : samples) {
    EphemerisPoint p;
    p.values[kEphTime] = s.time;
    p.values[kEphRa] = s.ra;
    p.values[kEphDec] = s.dec;
    p.values[kEphAltitude] = s.altitude;
    p.values[kEphAzimuth] = s.azimuth;
    p.values[15] = s.value15;
    p.values[17] = s.value17;
    p.values[kEphRate] = s.rate;
    p.values[kEphPositionAngle] = s.positionAngle;
    p.values[kEphMagnitude] = s.shadow == 0 ? 1.0 : 0.0;
    SetPixelPosition(p, geometry);
    points.push_back(p);
  }
}

void SortEphemerisPointsByTime(EphemerisList& points) {
  std::stable_sort(
      points.begin(), points.end(),
      [](const EphemerisPoint& a, const EphemerisPoint& b) { return a.time() < b.time(); });
}

bool ReadOnlineResultFile(std::string_view path, std::int32_t resultKind, EphemerisList& points,
                          const EphemerisGeometry& geometry) {
  const auto bytes = ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  if (!bytes) return false;
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  ReadOnlineResult(in, bytes->size(), resultKind, points, geometry);
  return true;
}

bool ReadEphemerisFile(std::string_view path, int type, EphemerisList& points,
                       const EphemerisGeometry& geometry, const HorizonsRowSite& site) {
  if (type == kEphSourceOnlineResult)
    return ReadOnlineResultFile(path, kOnlineResultEphemeris, points, geometry);
  const auto bytes = ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  if (!bytes) return false;
  if (type == kEphSourceHorizons) {
    ReadHorizonsText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                     points, geometry, site);
    return true;
  }
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  if (type == kEphSourceFindOrbText) ReadFindOrbText(in, points, geometry);
  return true;
}

std::string OnlineOrbitResultPath() {
  return GetOpsPath("online_findorb_result.dat");
}
