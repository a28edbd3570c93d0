#include "satellites/custom_fit_observations.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "satellites/observer_position.h"

namespace {

double JulianDateOfTime(double time) {
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (time - static_cast<double>(whole)));
}

std::string ArcLine(double seconds) {
  if (seconds > 3600) return PrintfText("        Observation arc=[%.2f] hours", seconds / 3600);
  if (seconds > 60) return PrintfText("        Observation arc=[%.2f] minutes", seconds / 60);
  return PrintfText("        Observation arc=[%.2f] seconds", seconds);
}

}  // namespace

CustomFitObservations CustomFitObservationsOf(const IodSiteObservations& read) {
  CustomFitObservations out;
  if (read.error) {
    out.log.push_back(*read.error);
    return out;
  }
  const std::vector<IodSiteObservation>& list = read.observations;
  out.log.push_back(PrintfText("Found [%i] observations across [%i] site(s).",
                               static_cast<int>(list.size()), static_cast<int>(read.sites.size())));
  if (!list.empty()) out.log.push_back(ArcLine(list.back().time - list.front().time));
  std::vector<double> latitudes, longitudes, heights, jds;
  for (const IodSiteObservation& o : list) {
    const double jd = JulianDateOfTime(o.time);
    out.observations.push_back({jd, o.rightAscension, o.declination, o.line});
    latitudes.push_back(o.siteLatitude);
    longitudes.push_back(o.siteLongitude);
    heights.push_back(o.siteElevation);
    jds.push_back(jd);
  }
  out.observerPositions.resize(list.size());
  std::vector<ObserverLonLat> lonLats(list.size());
  ObserverGeocentricPositions(latitudes, longitudes, heights, static_cast<int>(list.size()), jds,
                              out.observerPositions, lonLats);
  out.read = true;
  return out;
}

CustomFitObservations CollectCustomFitObservations(IodReportSource& window) {
  return CustomFitObservationsOf(ReadIodObservationsWithSites(window));
}
