// The viewer's custom stack along one motion, as speed and position angle or as seconds per
// pixel, with a stop motion in advanced mode.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Stack() {
  static const DialogTemplate t{
      341,
      "Stack",
      560,
      350,
      0,
      {
          {ControlKind::Button, 1438, "Mode: Basic", At(10, 8, 150, 28)},
          {ControlKind::Group, 1391, "Motion (Speed/PA)", At(10, 44, 265, 96)},
          {ControlKind::Static, -1, "Speed:", At(22, 72, 60, 22)},
          {ControlKind::Edit, 1403, "", At(86, 70, 100, 24)},
          {ControlKind::Static, -1, "\"/min", At(192, 72, 76, 22)},
          {ControlKind::Static, -1, "PA:", At(22, 104, 60, 22)},
          {ControlKind::Edit, 1404, "", At(86, 102, 100, 24)},
          {ControlKind::Static, -1, "deg", At(192, 104, 76, 22)},
          {ControlKind::Group, 1392, "Motion (Seconds/Pixel)", At(285, 44, 265, 96)},
          {ControlKind::Static, -1, "X:", At(297, 72, 60, 22)},
          {ControlKind::Edit, 1405, "", At(361, 70, 100, 24)},
          {ControlKind::Static, -1, "sec/pixel", At(467, 72, 76, 22)},
          {ControlKind::Static, -1, "Y:", At(297, 104, 60, 22)},
          {ControlKind::Edit, 1326, "", At(361, 102, 100, 24)},
          {ControlKind::Static, -1, "sec/pixel", At(467, 104, 76, 22)},
          {ControlKind::Button, 1408, "Create Stack (Speed/PA)", At(10, 152, 265, 30)},
          {ControlKind::Button, 1011, "Create Stack (Seconds/Pixel)", At(285, 152, 265, 30)},
          {ControlKind::Group, 1393, "Motion (Speed/PA) [Stop]", At(10, 150, 265, 96)},
          {ControlKind::Static, 1440, "Speed:", At(22, 178, 60, 22)},
          {ControlKind::Edit, 1201, "", At(86, 176, 100, 24)},
          {ControlKind::Static, 1441, "\"/min", At(192, 178, 76, 22)},
          {ControlKind::Static, 1442, "PA:", At(22, 210, 60, 22)},
          {ControlKind::Edit, 1328, "", At(86, 208, 100, 24)},
          {ControlKind::Static, 1443, "deg", At(192, 210, 76, 22)},
          {ControlKind::Group, 1439, "Motion (Seconds/Pixel) [Stop]", At(285, 150, 265, 96)},
          {ControlKind::Static, 1444, "X:", At(297, 178, 60, 22)},
          {ControlKind::Edit, 1406, "", At(361, 176, 100, 24)},
          {ControlKind::Static, 1445, "sec/pixel", At(467, 178, 76, 22)},
          {ControlKind::Static, 1446, "Y:", At(297, 210, 60, 22)},
          {ControlKind::Edit, 1329, "", At(361, 208, 100, 24)},
          {ControlKind::Static, 1447, "sec/pixel", At(467, 210, 76, 22)},
          {ControlKind::Button, 1407, "Create Stack (Speed/PA)", At(10, 258, 265, 30)},
          {ControlKind::Button, 1010, "Create Stack (Seconds/Pixel)", At(285, 258, 265, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
