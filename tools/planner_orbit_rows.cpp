/*
 * Steps through a time range and builds one planner row per instant from an object's orbit. Each
 * step computes the place from a fresh copy of the record, then adds the altitudes of object, Sun
 * and Moon if a site is given. Steps without a valid position are left out, so rows need not be
 * evenly spaced.
 */
#include "tools/planner_orbit_rows.h"

#include <cmath>

#include "foundation/horizon_coordinates.h"
#include "foundation/moon_at_site.h"
#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"
#include "orbits/two_body_positions.h"

namespace {

constexpr double kUnixEpochJd = 2440587.5;

float SunAltitude(double t, const GeodeticSite& site) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(t));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0f;
  // Decimal hours including the part of a second lost by the floor: 22:30:00 gives 22.5.
  const double hour = c->tm_hour + c->tm_min / 60.0 + (c->tm_sec + (t - whole)) / 3600.0;
  const auto sun = ComputeSunPosition(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, hour);
  // 0 stands for an unknown altitude here, the same value PlannerRowShown looks for.
  if (!sun) return 0.0f;
  const double jd = t / 86400.0 + kUnixEpochJd;
  return static_cast<float>(
      ComputeAltAzFromJD(jd, site.latitude, site.eastLongitude, sun->ra, sun->dec).altitude);
}

}  // namespace

std::vector<PlannerRow> PlannerRowsFromOrbit(const OrbitRecord& record, const PlannerRange& range,
                                             const std::optional<GeodeticSite>& site) {
  std::vector<PlannerRow> rows;
  // A step of zero or less would keep the loop below from ending.
  if (range.stepMinutes <= 0 || range.stop < range.start) return rows;
  const double step = range.stepMinutes * 60.0;
  // Both ends are included: ten hours in steps of 60 minutes give 11 rows.
  for (double t = range.start; t <= range.stop; t += step) {
    // The position is written into the record, so a copy keeps the caller's orbit untouched and
    // each step independent.
    OrbitRecord at = record;
    ComputeTwoBodyPositions({&at, 1}, t, site);
    if (!at.positionValid) continue;
    PlannerRow row;
    row.time = t;
    row.ra = at.computedRa;
    row.dec = at.computedDec;
    row.rate = static_cast<float>(at.computedSpeed);
    row.pa = static_cast<float>(at.computedAngle);
    // Above 100 the magnitude is treated as unknown and the field stays unset.
    if (at.computedMagnitude <= 100) row.magnitude = static_cast<float>(at.computedMagnitude);
    row.visible = true;
    if (site) {
      const double jd = t / 86400.0 + kUnixEpochJd;
      const HorizonPosition p =
          ComputeAltAzFromJD(jd, site->latitude, site->eastLongitude, row.ra, row.dec);
      row.altitude = static_cast<float>(p.altitude);
      row.azimuth = static_cast<float>(p.azimuth);
      row.sunAltitude = SunAltitude(t, *site);
      if (const auto moon = MoonAltAzAtSite(jd, site->latitude, site->eastLongitude))
        row.moonAltitude = static_cast<float>(moon->altitude);
    }
    rows.push_back(row);
  }
  return rows;
}
