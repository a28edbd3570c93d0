#include "satellites/tle_fit_inputs.h"

#include <cmath>
#include <cstdint>

#include "foundation/time_conversions.h"
#include "satellites/observer_position.h"

double IodJulianDate(double time) {
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (time - static_cast<double>(whole)));
}

TleFitInputs BuildTleFitInputs(std::span<const IodSiteObservation> list) {
  TleFitInputs in;
  for (const IodSiteObservation& o : list) {
    const double jd = IodJulianDate(o.time);
    in.observations.push_back({jd, o.rightAscension, o.declination, o.line});
    in.latitudes.push_back(o.siteLatitude);
    in.longitudes.push_back(o.siteLongitude);
    in.heights.push_back(o.siteElevation);
    in.julianDates.push_back(jd);
  }
  in.observerPositions.resize(list.size());
  SetTimeOffset(in, 0.0);
  return in;
}

void SetTimeOffset(TleFitInputs& inputs, double days) {
  std::vector<double> jds(inputs.julianDates.size());
  for (std::size_t i = 0; i < jds.size(); ++i) {
    jds[i] = inputs.julianDates[i] + days;
    inputs.observations[i].jd = jds[i];
  }
  std::vector<ObserverLonLat> lonLats(jds.size());
  ObserverGeocentricPositions(inputs.latitudes, inputs.longitudes, inputs.heights,
                              static_cast<int>(jds.size()), jds, inputs.observerPositions, lonLats);
}
