#pragma once
// Observation lines of a known satellite for the orbit tests: the program's own topocentric
// positions written as IOD lines at whole seconds.

#include <cmath>
#include <cstdint>
#include <ctime>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "reports/iod_line.h"
#include "satellites/observer_position.h"
#include "satellites/sgp4_satellite.h"

namespace sat_test {

struct TestSite {
  int station = 4171;
  double latitude = 50.0, longitude = 10.0, height = 300.0;
};

inline std::string SiteLine(const TestSite& s) {
  char text[120];
  std::snprintf(text, sizeof text, "%d Hilltop %.6f %.6f %.1f", s.station, s.latitude, s.longitude,
                s.height);
  return text;
}

struct TestObservation {
  double jd = 0, ra = 0, dec = 0;  // degrees, J2000
  double elevation = 0;            // degrees
  double range = 0;                // km
  std::array<double, 3> satellite{};
  std::string line;
};

inline double JulianDateOfTime(std::int64_t seconds) {
  const std::tm* t = TimeToCalendarUtc(&seconds);
  return DateToJulianDate(t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min,
                          t->tm_sec);
}

inline TestObservation Observe(const Sgp4Satellite& satellite, const TestSite& site,
                               std::int64_t seconds, const char* objectNumber = "25544") {
  TestObservation o;
  o.jd = JulianDateOfTime(seconds);
  std::array<double, 3> observer;
  ObserverLonLat lonLat;
  ObserverGeocentricPosition(site.latitude, site.longitude, site.height, o.jd, observer, lonLat);
  std::uint8_t shadow;
  TopocentricAltAz altAz;
  double rate, pa;
  satellite.ComputeTopocentric(o.jd, observer, nullptr, o.satellite, lonLat, o.ra, o.dec, o.range,
                               shadow, altAz, rate, pa, std::nullopt);
  double up = 0;
  for (int i = 0; i < 3; ++i) up += (o.satellite[i] - observer[i]) * observer[i];
  o.elevation = std::asin(up / (o.range * std::hypot(observer[0], observer[1], observer[2]))) *
                180 / std::numbers::pi;
  IodReportSettings settings;
  SetDefaultIodReportSettings(settings);
  const std::tm* t = TimeToCalendarUtc(&seconds);
  const CalendarDateTime utc{t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                             t->tm_hour,        t->tm_min,     static_cast<double>(t->tm_sec)};
  o.line = FormatIODLine(settings, std::to_string(site.station), objectNumber, "98067A", utc, o.ra,
                         o.dec, 5.0);
  return o;
}

// The first whole ten seconds from start at which the satellite stands above minElevation.
inline std::int64_t FirstVisibleTime(const Sgp4Satellite& satellite, const TestSite& site,
                                     std::int64_t start, double minElevation) {
  for (std::int64_t t = start; t < start + 3 * 86400; t += 10)
    if (Observe(satellite, site, t).elevation > minElevation) return t;
  return start;
}

}  // namespace sat_test
