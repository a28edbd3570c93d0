// Observatory Information: one observatory's station code, name, location, telescope and label.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConfigureReport() {
  static const DialogTemplate t{
      250,
      "Observatory Information",
      540,
      520,
      0,
      {
          {ControlKind::Group, -1, "Observatory Status", At(10, 8, 520, 100)},
          {ControlKind::Radio, 1504, "Already have an MPC code", At(22, 30, 300, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1506, "Applying for a new MPC code", At(22, 54, 300, 22)},
          {ControlKind::Radio, 1505, "Temporary (roving observer)", At(22, 78, 300, 22)},
          {ControlKind::Static, 1276, "MPC (Observatory) Code:", At(10, 122, 180, 22)},
          {ControlKind::Edit, 1268, "", At(196, 120, 80, 24)},
          {ControlKind::Button, 1548, "Apply location from MPC code", At(290, 119, 240, 26)},
          {ControlKind::Group, -1, "Location", At(10, 156, 520, 150)},
          {ControlKind::Static, -1, "Observatory Name:", At(22, 182, 168, 22)},
          {ControlKind::Edit, 1180, "", At(196, 180, 322, 24)},
          {ControlKind::Static, -1, "Longitude (degrees):", At(22, 212, 168, 22)},
          {ControlKind::Edit, 1269, "", At(196, 210, 140, 24)},
          {ControlKind::Radio, 1272, "East", At(350, 211, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1273, "West", At(436, 211, 80, 22)},
          {ControlKind::Static, -1, "Latitude (degrees):", At(22, 242, 168, 22)},
          {ControlKind::Edit, 1270, "", At(196, 240, 140, 24)},
          {ControlKind::Radio, 1274, "North", At(350, 241, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1275, "South", At(436, 241, 80, 22)},
          {ControlKind::Static, -1, "Height (meters):", At(22, 272, 168, 22)},
          {ControlKind::Edit, 1271, "", At(196, 270, 140, 24)},
          {ControlKind::Group, -1, "Telescope", At(10, 316, 520, 120)},
          {ControlKind::Static, -1, "Design:", At(22, 342, 168, 22)},
          {ControlKind::Edit, 1184, "", At(196, 340, 322, 24)},
          {ControlKind::Static, -1, "Aperture (meters):", At(22, 372, 168, 22)},
          {ControlKind::Edit, 1287, "", At(196, 370, 140, 24)},
          {ControlKind::Static, -1, "Focal Ratio:", At(22, 402, 168, 22)},
          {ControlKind::Edit, 1288, "", At(196, 400, 140, 24)},
          {ControlKind::Static, -1, "Label:", At(22, 450, 168, 22)},
          {ControlKind::Edit, 1324, "", At(196, 448, 334, 24)},
          {ControlKind::Button, 1041, "Cancel", At(340, 484, 90, 28)},
          {ControlKind::DefaultButton, 1002, "Next...", At(440, 484, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
