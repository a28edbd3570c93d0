// The injected test targets: motion, size, count, separation and position of the grid.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TestTargetSettings() {
  static const DialogTemplate t{
      536,
      "Test Target Settings",
      600,
      452,
      0,
      {
          {ControlKind::Group, -1, "Motion Type", At(10, 8, 580, 56)},
          {ControlKind::Radio, 1569, "Use Speed/PA", At(22, 32, 200, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1570, "Use Pixel Movement", At(300, 32, 200, 22)},
          {ControlKind::Group, 1343, "Speed/PA", At(10, 72, 285, 88)},
          {ControlKind::Static, 1574, "Speed:", At(22, 98, 70, 22)},
          {ControlKind::Edit, 1571, "", At(96, 96, 90, 24)},
          {ControlKind::Static, 1575, "arcsec/min", At(192, 98, 96, 22)},
          {ControlKind::Static, 1576, "PA:", At(22, 128, 70, 22)},
          {ControlKind::Edit, 1325, "", At(96, 126, 90, 24)},
          {ControlKind::Static, 1577, "degrees", At(192, 128, 96, 22)},
          {ControlKind::Group, 1573, "Pixel Movement", At(305, 72, 285, 88)},
          {ControlKind::Static, 1578, "Pixels X:", At(317, 98, 80, 22)},
          {ControlKind::Edit, 1326, "", At(401, 96, 90, 24)},
          {ControlKind::Static, 1579, "pixels", At(497, 98, 80, 22)},
          {ControlKind::Static, 1580, "Pixels Y:", At(317, 128, 80, 22)},
          {ControlKind::Edit, 1327, "", At(401, 126, 90, 24)},
          {ControlKind::Static, 1581, "pixels", At(497, 128, 80, 22)},
          {ControlKind::Group, -1, "Target Size (Per Frame)", At(10, 168, 580, 88)},
          {ControlKind::Static, -1, "SNR:", At(22, 194, 70, 22)},
          {ControlKind::Edit, 1180, "", At(96, 192, 90, 24)},
          {ControlKind::Static, -1, "FWHM:", At(22, 224, 70, 22)},
          {ControlKind::Edit, 1110, "", At(96, 222, 90, 24)},
          {ControlKind::Radio, 1645, "Arcseconds", At(200, 224, 120, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1646, "Pixels", At(330, 224, 120, 22)},
          {ControlKind::Group, -1, "Number of Targets", At(10, 264, 185, 88)},
          {ControlKind::Static, -1, "X:", At(22, 290, 30, 22)},
          {ControlKind::Edit, 1115, "", At(56, 288, 90, 24)},
          {ControlKind::Static, -1, "Y:", At(22, 320, 30, 22)},
          {ControlKind::Edit, 1116, "", At(56, 318, 90, 24)},
          {ControlKind::Group, -1, "Target Separation", At(207, 264, 185, 88)},
          {ControlKind::Static, -1, "X:", At(219, 290, 30, 22)},
          {ControlKind::Edit, 1572, "", At(253, 288, 90, 24)},
          {ControlKind::Static, -1, "Y:", At(219, 320, 30, 22)},
          {ControlKind::Edit, 1181, "", At(253, 318, 90, 24)},
          {ControlKind::Group, -1, "Target Position", At(404, 264, 186, 88)},
          {ControlKind::Static, -1, "X:", At(416, 290, 30, 22)},
          {ControlKind::Edit, 1182, "", At(450, 288, 90, 24)},
          {ControlKind::Static, -1, "Y:", At(416, 320, 30, 22)},
          {ControlKind::Edit, 1183, "", At(450, 318, 90, 24)},
          {ControlKind::Check, 1204,
           "Simulate streak (if object is moving fast enough/exposure is long enough)",
           At(10, 364, 580, 22)},
          {ControlKind::Button, 1130, "Load Defaults", At(10, 410, 120, 30)},
          {ControlKind::Button, 1041, "Cancel", At(400, 410, 90, 30)},
          {ControlKind::DefaultButton, 1002, "OK", At(500, 410, 90, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
