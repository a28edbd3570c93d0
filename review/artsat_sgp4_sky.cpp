#include "review/artsat_sgp4_sky.h"

#include <cstring>
#include <string_view>

#include "orbits/artsat_request_package.h"
#include "satellites/observer_position.h"
#include "satellites/tle_lines.h"

namespace review {

namespace {

constexpr double kRateStepDays = 1e-5;

std::string_view TleLine(const SatEntry& entry, std::size_t line) {
  const char* text = entry.tle.data() + 100 * line;
  return {text, strnlen(text, 100)};
}

}  // namespace

bool Sgp4SatelliteSky::ParseElements(SatEntry& entry) const {
  Sgp4Satellite elements;
  if (ParseTLELines(TleLine(entry, 1), TleLine(entry, 2), elements) < 0) return false;
  entry.elements = elements;
  return true;
}

SatSighting Sgp4SatelliteSky::Sight(const SatEntry& entry, const SatObserver& observer, double time,
                                    bool withRate) const {
  SatSighting seen;
  if (!entry.elements) return seen;
  const double jd = TimeToJulianDate(time);
  std::array<double, 3> position{}, later{}, satellite{};
  ObserverLonLat lonLat, lonLatLater;
  ObserverGeocentricPosition(observer.latitude, observer.longitude, observer.height, jd, position,
                             lonLat);
  if (withRate)
    ObserverGeocentricPosition(observer.latitude, observer.longitude, observer.height,
                               jd + kRateStepDays, later, lonLatLater);
  double range = 0.0;
  std::uint8_t inShadow = 0;
  TopocentricAltAz altAz{};
  entry.elements->ComputeTopocentric(jd, position, withRate ? &later : nullptr, satellite, lonLat,
                                     seen.ra, seen.dec, range, inShadow, altAz, seen.rate, seen.pa,
                                     ObserverSite{observer.latitude, observer.longitude});
  return seen;
}

}  // namespace review
