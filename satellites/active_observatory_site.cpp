#include "satellites/topocentric_types.h"

#include "reports/observatory.h"
#include "reports/observatory_port.h"

std::optional<ObserverSite> ActiveObservatorySite(const ObservatoryPort& observatory) {
  const Observatory* active = observatory.ActiveObservatory();
  if (!active) return std::nullopt;
  const Observatory& o = *active;
  return ObserverSite{o.latHemisphere ? -o.latitude : o.latitude,
                      o.lonHemisphere ? -o.longitude : o.longitude};
}
