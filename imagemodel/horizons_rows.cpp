#include "imagemodel/horizons_rows.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include "foundation/checked_file_write.h"
#include "foundation/horizon_coordinates.h"
#include "foundation/moon_at_site.h"
#include "foundation/paths.h"
#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kTargetMark = "Target body name: ";
constexpr std::string_view kSourceMark = "{source: ";
constexpr const char* kStoredNameFile = "/stored_comet_name.txt";
constexpr std::size_t kMostStoredChars = 255;

int Number(std::string_view row, std::size_t at, std::size_t count) {
  if (at + count > row.size()) return 0;
  return std::atoi(std::string(row.substr(at, count)).c_str());
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The fields between commas; empty fields are left out.
std::vector<std::string_view> CommaFields(std::string_view row) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= row.size()) {
    std::size_t end = row.find(',', start);
    if (end == std::string_view::npos) end = row.size();
    if (end > start) fields.push_back(row.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// "29P/Schwassmann-Wachmann 1" -> 29P; "73P-B/..." -> 73P-B.
std::optional<HorizonsTarget> PeriodicComet(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits < 1 || digits > 8 || digits >= text.size() || text[digits] != 'P') return std::nullopt;
  std::size_t end = digits + 1;
  if (end + 1 < text.size() && text[end] == '-') end += 2;
  HorizonsTarget t;
  t.designation = std::string(Trim(text.substr(0, end)));
  if (end + 1 <= text.size())
    t.name = std::string(Trim(text.substr(std::min(end + 1, text.size()))));
  return t;
}

// "ATLAS (C/2019 Y4)" -> ATLAS and C/2019 Y4.
std::optional<HorizonsTarget> NamedWithDesignation(std::string_view text) {
  for (std::size_t p = text.find('('); p != std::string_view::npos; p = text.find('(', p + 1)) {
    if (p + 2 >= text.size() || text[p + 2] != '/') continue;
    std::string_view inside = text.substr(p + 1);
    if (!inside.empty()) inside.remove_suffix(1);
    return HorizonsTarget{std::string(Trim(inside)), std::string(Trim(text.substr(0, p)))};
  }
  return std::nullopt;
}

// The seconds after "HH:MM" of a time label: none (minutes), ":SS" or ":SS.fff".
double LabelSeconds(std::string_view rest) {
  if (rest.size() < 3 || rest[0] != ':' || !AllDigits(rest.substr(1, 2))) return 0.0;
  double seconds = Number(rest, 1, 2);
  if (rest.size() < 4 || rest[3] != '.') return seconds;
  double scale = 0.1;
  for (std::size_t i = 4; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]));
       ++i, scale /= 10.0)
    seconds += (rest[i] - '0') * scale;
  return seconds;
}

std::string StoredLine(std::ifstream& in) {
  std::string line;
  std::getline(in, line);
  if (line.size() > kMostStoredChars) line.resize(kMostStoredChars);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

std::optional<double> ParseHorizonsDate(std::string_view row) {
  if (row.size() < 18) return std::nullopt;
  const std::string_view year = row.substr(1, 4);
  if (!AllDigits(year)) return std::nullopt;
  const int y = Number(row, 1, 4);
  if (y < 1600 || y > 3000) return std::nullopt;
  int month = 0;
  for (std::size_t m = 0; m < kMonths.size(); ++m)
    if (row.substr(6, 3) == kMonths[m]) month = static_cast<int>(m) + 1;
  if (month == 0) return std::nullopt;
  const int day = Number(row, 10, 2);
  if (day < 1 || day > 31) return std::nullopt;
  const double jd = DateToJulianDate(y, month, day, Number(row, 13, 2), Number(row, 16, 2),
                                     LabelSeconds(row.substr(18)));
  double time = 0.0;
  if (!JulianDateToTime64(jd, time)) return std::nullopt;
  return time;
}

void ParseHorizonsEphemerisRow(std::string_view row, EphemerisPoint& point, double time,
                               double latitude, double longitude) {
  const double jd = 2440587.5 + time / 86400.0;
  if (const std::optional<CalendarDay> day = JulianDateToCalendar(jd)) {
    const int d = static_cast<int>(day->day);
    const double hours = (day->day - d) * 24.0;
    if (const auto sun = ComputeSunPosition(day->year, day->month, d, hours)) {
      const HorizonPosition h = ComputeAltAzFromJD(jd, latitude, longitude, sun->ra, sun->dec);
      point.values[15] = h.altitude;
      point.values[16] = h.azimuth;
    }
    if (const auto moon = MoonAltAzAtSite(jd, latitude, longitude)) {
      point.values[17] = moon->altitude;
      point.values[18] = moon->azimuth;
    }
  }
  struct Field {
    std::size_t index, slot;
  };
  static constexpr Field kFields[] = {{3, kEphRa},
                                      {4, kEphDec},
                                      {5, kEphAzimuth},
                                      {6, kEphAltitude},
                                      {7, kEphMagnitude},
                                      {10, kEphSunDistance},
                                      {12, kEphEarthDistance},
                                      {14, 5},
                                      {15, 6},
                                      {16, 7},
                                      {17, 8},
                                      {18, 9},
                                      {19, kEphRate},
                                      {20, kEphPositionAngle}};
  const std::vector<std::string_view> fields = CommaFields(row);
  for (const Field& f : kFields)
    if (f.index < fields.size())
      point.values[f.slot] = std::atof(std::string(fields[f.index]).c_str());
}

std::optional<HorizonsTarget> ParseTargetBodyName(std::string_view line) {
  const std::size_t mark = line.find(kTargetMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view text = line.substr(mark + kTargetMark.size());
  if (const std::size_t source = text.find(kSourceMark); source != std::string_view::npos)
    text = text.substr(0, source);
  text = Trim(text);
  if (auto comet = PeriodicComet(text)) return comet;
  if (auto named = NamedWithDesignation(text)) return named;
  return HorizonsTarget{std::string(text), ""};
}

bool SaveStoredCometName(std::string_view designation, std::string_view name) {
  const std::string text = std::to_string(static_cast<long long>(std::time(nullptr))) + "\r\n" +
                           std::string(designation) + "\r\n" + std::string(name) + "\r\n";
  return !WriteWholeFile(DataFolderFile(kStoredNameFile), text, "");
}

std::optional<HorizonsTarget> LoadStoredCometName() {
  std::ifstream in(DataFolderFile(kStoredNameFile), std::ios::binary);
  if (!in) return std::nullopt;
  StoredLine(in);
  HorizonsTarget t;
  t.designation = StoredLine(in);
  t.name = StoredLine(in);
  return t;
}
