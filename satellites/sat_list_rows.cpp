#include "satellites/sat_list_rows.h"

#include <cmath>
#include <cstdint>

#include "foundation/printf_text.h"

const std::array<SatListColumn, kSatListColumns> kSatListColumnTable = {{
    {"Num", 50},
    {"CatNum", 60},
    {"Intl.", 60},
    {"Epoch", 80},
    {"Name", 100},
    {"Eccentricity", 70},
    {"Inclination", 70},
    {"RAAN", 70},
    {"Revs/Day", 90},
    {"Alt", 60},
    {"Shadow", 60},
}};

const std::array<SatListColumn, kSatTopMatchColumns> kSatTopMatchColumnTable = {{
    {"Num", 50},
    {"Speed", 70},
    {"PA", 60},
    {"ObjSpeed", 50},
    {"ObjPA", 50},
    {"ObjNum", 90},
    {"ObjName", 120},
    {"ObjDist", 70},
    {"Offset(s)", 60},
}};

namespace {

constexpr double kUnixEpochJd = 2440587.5;

template <class T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

int CompareText(const std::string& a, const std::string& b) {
  const int c = a.compare(b);  // byte-wise, as unsigned characters
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

std::string SatEpochDateText(double epochSeconds) {
  const double jd = epochSeconds / 86400.0 + kUnixEpochJd;
  // The integer day number to a Gregorian date, in integer arithmetic.
  std::int64_t l = static_cast<std::int64_t>(std::floor(jd + 0.5)) + 68569;
  const std::int64_t n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t j = 80 * l / 2447;
  const int day = static_cast<int>(l - 2447 * j / 80);
  l = j / 11;
  const int month = static_cast<int>(j + 2 - 12 * l);
  const int year = static_cast<int>(100 * (n - 49) + i + l);
  return PrintfText("%i-%02i-%02i", year, month, day);
}

std::string SatTimeOffsetText(double seconds) {
  return seconds >= 0.0 ? PrintfText("E %.1f", seconds) : PrintfText("L %.1f", -seconds);
}

std::string_view SatNameWithoutLineEnd(std::string_view name) {
  if (name.ends_with('\n')) {
    name.remove_suffix(1);
    if (name.ends_with('\r')) name.remove_suffix(1);
  } else if (name.ends_with('\r')) {
    name.remove_suffix(1);
  }
  return name;
}

SatListRowTexts MakeSatListRowTexts(const SatEntry& e) {
  return {PrintfText("%i", e.rowIndex + 1),
          e.tleCatalogNumber,
          e.tleIntlDesignator,
          SatEpochDateText(e.tleEpoch),
          std::string(SatNameWithoutLineEnd(e.designation)),
          PrintfText("%f", e.tleEccentricity),
          PrintfText("%f", e.tleInclination),
          PrintfText("%f", e.tleRaan),
          PrintfText("%f", e.tleMeanMotion),
          PrintfText("%.2f", e.tleAltitude),
          PrintfText("%i", e.tleShadow)};
}

SatTopMatchRowTexts MakeSatTopMatchRowTexts(const SatEntry& e) {
  return {PrintfText("%i", e.rowIndex + 1),
          PrintfText("%.2f", e.trackSpeed),
          PrintfText("%.1f", e.trackPA),
          PrintfText("%.2f", e.matchSpeed),
          PrintfText("%.1f", e.matchPA),
          e.name,
          e.designation,
          PrintfText("%.3f", e.matchDistance),
          SatTimeOffsetText(e.matchTimeOffset)};
}

int CompareSatListRows(const SatEntry& a, const SatEntry& b, int column) {
  switch (column) {
    case 1:
      return CompareText(a.tleCatalogNumber, b.tleCatalogNumber);
    case 2:
      return CompareText(a.tleIntlDesignator, b.tleIntlDesignator);
    case 3:
      return Compare(a.tleEpoch, b.tleEpoch);
    case 4:
      return CompareText(a.designation, b.designation);
    case 5:
      return Compare(a.tleEccentricity, b.tleEccentricity);
    case 6:
      return Compare(a.tleInclination, b.tleInclination);
    case 7:
      return Compare(a.tleRaan, b.tleRaan);
    case 8:
      return Compare(a.tleMeanMotion, b.tleMeanMotion);
    case 9:
      return Compare(a.tleAltitude, b.tleAltitude);
    case 10:
      return Compare(a.tleShadow, b.tleShadow);
    default:
      return Compare(a.rowIndex, b.rowIndex);
  }
}

int CompareSatTopMatchRows(const SatEntry& a, const SatEntry& b, int column) {
  switch (column) {
    case 1:
      return Compare(a.trackSpeed, b.trackSpeed);
    case 2:
      return Compare(a.trackPA, b.trackPA);
    case 3:
      return Compare(a.matchSpeed, b.matchSpeed);
    case 4:
      return Compare(a.matchPA, b.matchPA);
    case 5:
      return CompareText(a.name, b.name);
    case 6:
      return CompareText(a.designation, b.designation);
    case 7:
      return Compare(a.matchDistance, b.matchDistance);
    case 8:
      return Compare(a.matchTimeOffset, b.matchTimeOffset);
    default:
      return Compare(a.rowIndex, b.rowIndex);
  }
}
