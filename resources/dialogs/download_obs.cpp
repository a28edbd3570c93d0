// Downloads the observations of an object named by the user.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& DownloadObs() {
  static const DialogTemplate t{
      402,
      "Download Observations",
      470,
      150,
      0,
      {
          {ControlKind::Static, -1, "Object name:", At(10, 14, 100, 22)},
          {ControlKind::Combo, 1361, "", At(110, 12, 150, 24)},
          {ControlKind::Static, -1, "(e.g., 'ZTF03nr' or '2019 MX1')", At(270, 14, 190, 22)},
          {ControlKind::Radio, 1450, "From NEOCP", At(110, 46, 300, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1451, "From obs database (confirmed object)", At(110, 72, 300, 22)},
          {ControlKind::Static, 1323, "Confirmed Objects Page", At(10, 114, 200, 22)},
          {ControlKind::Button, 1041, "Cancel", At(270, 112, 90, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(370, 112, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
