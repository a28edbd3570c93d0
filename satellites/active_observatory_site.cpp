#include "satellites/topocentric_types.h"
#include "shell/skyloom_dlg.h"

std::optional<ObserverSite> ActiveObservatorySite() {
  const CSkyloomDlg* main = GetMainDialog();
  if (!main || !main->activeObservatoryFlag) return std::nullopt;
  const Observatory& o = main->observatory;
  return ObserverSite{o.latHemisphere ? -o.latitude : o.latitude,
                      o.lonHemisphere ? -o.longitude : o.longitude};
}
