/*
 * Builds planner rows from satellite results or from ephemeris files and turns them into display
 * text, a mean position and observation records. Both sources end in the same PlannerRow, so the
 * later functions need not know where a row came from. The exception is the catalogue number,
 * which is filled in from satellite results only and which PlannerIodRecords requires.
 */
#include "tools/planner_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr double kVisibleAltitude = 5.0;
// Seconds ahead of now that FastFollowLine aims for.
constexpr double kFollowLead = 60.0;

PlannerRow RowOf(const SatEphemerisPoint& p, double time) {
  PlannerRow row;
  row.time = time;
  row.ra = p.ra;
  row.dec = p.dec;
  row.altitude = p.altitude;
  row.azimuth = p.azimuth;
  row.sunAltitude = p.sunAltitude;
  row.moonAltitude = p.moonAltitude;
  row.rate = p.rate;
  row.pa = p.pa;
  // A satellite counts as visible only when its shadow value is exactly zero.
  row.visible = p.shadow == 0;
  return row;
}

std::string IsoSecond(double time) {
  // Rounds to the nearest second, whereas PlannerDateCell takes the floor and keeps the fraction.
  const auto whole = static_cast<std::int64_t>(std::llround(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return {};
  return PrintfText("%i-%02i-%02iT%02i:%02i:%02i", c->tm_year + 1900, c->tm_mon + 1, c->tm_mday,
                    c->tm_hour, c->tm_min, c->tm_sec);
}

}  // namespace

std::vector<PlannerRow> PlannerRowsFromRequest(const ArtSatRequest& request) {
  std::vector<PlannerRow> rows;
  for (const SatEntry& entry : request.results) {
    // Points and times are parallel lists; stopping at the shorter one keeps the index valid in
    // both.
    const std::size_t n = std::min(entry.ephemeris.size(), entry.times.size());
    for (std::size_t i = 0; i < n; ++i) {
      rows.push_back(RowOf(entry.ephemeris[i], entry.times[i]));
      rows.back().catalogNumber = entry.tleCatalogNumber;
    }
  }
  // Merges the satellites into one timeline. The stable sort keeps rows of equal time in the order
  // of the results.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const PlannerRow& a, const PlannerRow& b) { return a.time < b.time; });
  return rows;
}

std::vector<PlannerRow> PlannerRowsFromFile(std::string_view path, int source,
                                            const HorizonsRowSite& site) {
  // Stays empty for a source that matches neither branch, which then gives no rows.
  EphemerisList points;
  if (source == kEphSourceOnlineResult)
    ReadOnlineResultFile(path, kOnlineResultPlanner, points, {});
  else if (source == kEphSourceFindOrbText || source == kEphSourceHorizons)
    ReadEphemerisFile(path, source, points, {}, site);
  // With this option the magnitude slot carries a visibility flag instead of a brightness, so the
  // loop stores it as visible and leaves the magnitude unset.
  const bool visibility = source == kEphSourceHorizons && site.visibility;
  std::vector<PlannerRow> rows;
  for (const EphemerisPoint& p : points) {
    const auto& v = p.values;
    PlannerRow row{.time = v[kEphTime],
                   .ra = v[kEphRa],
                   .dec = v[kEphDec],
                   .altitude = static_cast<float>(v[kEphAltitude]),
                   .azimuth = static_cast<float>(v[kEphAzimuth]),
                   .sunAltitude = static_cast<float>(v[15]),
                   .moonAltitude = static_cast<float>(v[17]),
                   .rate = static_cast<float>(v[kEphRate]),
                   .pa = static_cast<float>(v[kEphPositionAngle])};
    if (visibility)
      row.visible = v[kEphMagnitude] != 0.0;
    else
      row.magnitude = static_cast<float>(v[kEphMagnitude]);
    rows.push_back(row);
  }
  return rows;
}

std::string PlannerDateCell(double time, int format, bool seconds) {
  // The floor, unlike truncation, keeps the fraction positive before 1970: -0.5 splits into second
  // -1 plus 0.5.
  const double floorTime = std::floor(time);
  const auto whole = static_cast<std::int64_t>(floorTime);
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return {};
  const int year = c->tm_year + 1900, month = c->tm_mon + 1;
  const double second = c->tm_sec + (time - floorTime);
  // Format 0 writes the time as a fraction of the day, so noon on 1 January 2024 reads
  // "2024-01-1.500000", and the seconds option has no effect.
  if (format == 0) {
    const double day = c->tm_mday + (c->tm_hour * 3600.0 + c->tm_min * 60.0 + second) / 86400.0;
    return PrintfText("%i-%02i-%f", year, month, day);
  }
  if (!seconds)
    return PrintfText("%i-%02i-%02i %02i:%02i", year, month, c->tm_mday, c->tm_hour, c->tm_min);
  // Capping at 59.9 stops a value such as 59.97 from printing as 60.0 within the same minute.
  return PrintfText("%i-%02i-%02i %02i:%02i:%04.1f", year, month, c->tm_mday, c->tm_hour, c->tm_min,
                    std::min(second, 59.9));
}

std::string FormatRaHms(double raDegrees) {
  constexpr std::int64_t kDay = 24LL * 3600 * 100;
  // Rounding once to hundredths of a second lets carries reach the hours, and the modulo turns a
  // rounded-up 24 hours into 0. Negative input is lifted by a day: -15 degrees becomes 23 hours.
  std::int64_t hundredths = std::llround(raDegrees / 15.0 * 3600.0 * 100.0) % kDay;
  if (hundredths < 0) hundredths += kDay;
  const auto h = static_cast<int>(hundredths / 360000),
             m = static_cast<int>(hundredths / 6000 % 60),
             s = static_cast<int>(hundredths / 100 % 60), f = static_cast<int>(hundredths % 100);
  return PrintfText("%02i %02i %02i.%02i", h, m, s, f);
}

std::string FormatDecDms(double decDegrees) {
  const std::int64_t tenths = std::llround(std::fabs(decDegrees) * 36000.0);
  const auto d = static_cast<int>(tenths / 36000), m = static_cast<int>(tenths / 600 % 60),
             s = static_cast<int>(tenths / 10 % 60), f = static_cast<int>(tenths % 10);
  // The minus appears only if something is left after rounding: -0.00001 degrees is 0.36 tenths,
  // rounds to 0 and prints with a plus.
  return PrintfText("%c%02i %02i %02i.%i", decDegrees < 0 && tenths > 0 ? '-' : '+', d, m, s, f);
}

// Adds the rows up as unit vectors, which avoids the wrap in right ascension: 359 and 1 degrees
// average to 0, where plain averaging gives 180. The sum needs no normalising because atan2 uses
// ratios only. An empty span gives 0, 0.
SkyPoint PlannerMeanPlace(std::span<const PlannerRow> rows) {
  constexpr double kDegree = std::numbers::pi / 180.0;
  double x = 0, y = 0, z = 0;
  for (const PlannerRow& row : rows) {
    const double ra = row.ra * kDegree, dec = row.dec * kDegree;
    x += std::cos(dec) * std::cos(ra);
    y += std::cos(dec) * std::sin(ra);
    z += std::sin(dec);
  }
  const double ra = std::atan2(y, x) / kDegree;
  return {ra < 0 ? ra + 360.0 : ra, std::atan2(z, std::hypot(x, y)) / kDegree};
}

std::string FastFollowLine(std::span<const PlannerRow> rows, double now) {
  const double target = now + kFollowLead;
  const PlannerRow* best = nullptr;
  for (const PlannerRow& row : rows) {
    // An altitude of exactly 5 degrees is still too low.
    if (!row.visible || row.altitude <= kVisibleAltitude) continue;
    // Distance in time counts both ways, so a row before the target can win; on a tie the earlier
    // one in the list stays.
    if (!best || std::fabs(row.time - target) < std::fabs(best->time - target)) best = &row;
  }
  if (!best) return "FastFollow: Object not visible in next 10 minutes.";
  return PrintfText("FastFollow: (%s) [%s] [%s]", IsoSecond(best->time).c_str(),
                    FormatRaHms(best->ra).c_str(), FormatDecDms(best->dec).c_str());
}

std::optional<ObsRecordList> PlannerIodRecords(std::span<const PlannerRow> rows) {
  ObsRecordList records(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ObsRecord& r = records[i];
    // One row without a catalogue number discards the whole result, so callers get records for all
    // rows or none. An empty span gives an empty list, not nullopt.
    if (rows[i].catalogNumber.empty()) return std::nullopt;
    SetFieldText(r.permID, rows[i].catalogNumber);
    r.exposureFirst = r.exposureLast = 0.01;
    // First and last time are equal, so each record describes a single instant.
    r.timeFirst = r.timeLast = rows[i].time;
    r.ra = rows[i].ra;
    r.dec = rows[i].dec;
    // A row without a magnitude is written as 0.
    r.mag = rows[i].magnitude.value_or(0.0f);
  }
  return records;
}
