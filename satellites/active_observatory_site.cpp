#include "satellites/topocentric_types.h"

#include "reports/observatory.h"
#include "shell/main_dialog.h"
#include "shell/main_dialog_observatory.h"

std::optional<ObserverSite> ActiveObservatorySite() {
  const CSkyloomDlg* main = GetMainDialog();
  const Observatory* active = main ? shell::ActiveObservatory(*main) : nullptr;
  if (!active) return std::nullopt;
  const Observatory& o = *active;
  return ObserverSite{o.latHemisphere ? -o.latitude : o.latitude,
                      o.lonHemisphere ? -o.longitude : o.longitude};
}
