// Template 531: the ALCDEF export's contact, site, object, saturation, observer and comment fields.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& AlcdefExport() {
  static const DialogTemplate t{
      531,
      "Export to ALCDEF",
      720,
      552,
      0,
      {
          {ControlKind::Static, -1, "Contact Name:", At(10, 12, 160, 20)},
          {ControlKind::Edit, 1181, "", At(175, 10, 170, 24)},
          {ControlKind::Static, -1, "Email/Postal mail:", At(10, 44, 160, 20)},
          {ControlKind::Edit, 1182, "", At(175, 42, 170, 24)},
          {ControlKind::Static, -1, "MPC (Observatory) Code:", At(10, 76, 160, 20)},
          {ControlKind::Edit, 1268, "", At(175, 74, 170, 24)},
          {ControlKind::Button, 1548, "Apply location from MPC code", At(10, 106, 335, 28)},
          {ControlKind::Static, -1, "Observatory Name:", At(10, 146, 160, 20)},
          {ControlKind::Edit, 1180, "", At(175, 144, 170, 24)},
          {ControlKind::Static, -1, "Longitude (ddd.ddddd):", At(10, 178, 160, 20)},
          {ControlKind::Edit, 1269, "", At(175, 176, 170, 24)},
          {ControlKind::Radio, 1273, "West", At(175, 206, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1272, "East", At(260, 206, 80, 22)},
          {ControlKind::Static, -1, "Latitude (dd.ddddd):", At(10, 238, 160, 20)},
          {ControlKind::Edit, 1270, "", At(175, 236, 170, 24)},
          {ControlKind::Radio, 1274, "North", At(175, 266, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1275, "South", At(260, 266, 80, 22)},
          {ControlKind::Check, 1204, "Revised data", At(10, 304, 160, 22)},
          {ControlKind::Check, 1205, "Submit PDS", At(10, 330, 160, 22)},
          {ControlKind::Check, 1206, "Allow Sharing", At(10, 356, 160, 22)},
          {ControlKind::Static, -1, "Object number:", At(10, 390, 160, 20)},
          {ControlKind::Edit, 1183, "", At(175, 388, 170, 24)},
          {ControlKind::Static, -1, "Object name:", At(10, 420, 160, 20)},
          {ControlKind::Edit, 1184, "", At(175, 418, 170, 24)},
          {ControlKind::Static, -1, "MPC designation:", At(10, 450, 160, 20)},
          {ControlKind::Edit, 1185, "", At(175, 448, 170, 24)},
          {ControlKind::Static, -1, "Saturation level (ADU):", At(10, 482, 160, 20)},
          {ControlKind::Edit, 1186, "65535", At(175, 480, 170, 24)},
          {ControlKind::Static, -1, "Observers:", At(360, 10, 200, 20)},
          {ControlKind::ListView, 1544, "", At(360, 32, 350, 150)},
          {ControlKind::Static, -1, "Add an observer:", At(360, 194, 120, 20)},
          {ControlKind::Edit, 1324, "", At(480, 192, 150, 24)},
          {ControlKind::DefaultButton, 1241, "Add", At(636, 190, 74, 28)},
          {ControlKind::Button, 1563, "Remove Selected", At(560, 224, 150, 28), CS_DISABLED},
          {ControlKind::Static, -1, "Comments", At(360, 260, 200, 20)},
          {ControlKind::Edit, 1325, "", At(360, 282, 350, 180), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Button, 1041, "Cancel", At(520, 512, 90, 28)},
          {ControlKind::Button, 1002, "OK", At(620, 512, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
