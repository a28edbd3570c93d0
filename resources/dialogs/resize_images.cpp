// The resize step: desired size, crops, software binning and tiles.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ResizeImages() {
  static const DialogTemplate t{
      545,
      "Resize Images",
      560,
      372,
      0,
      {
          {ControlKind::Group, -1, "Output Size", At(10, 8, 260, 88)},
          {ControlKind::Static, -1, "Desired width:", At(22, 34, 130, 22)},
          {ControlKind::Edit, 1325, "", At(160, 32, 96, 24)},
          {ControlKind::Static, -1, "Desired height:", At(22, 62, 130, 22)},
          {ControlKind::Edit, 1327, "", At(160, 60, 96, 24)},
          {ControlKind::Group, -1, "Cropping", At(10, 104, 260, 146)},
          {ControlKind::Static, -1, "Crop, image top:", At(22, 130, 130, 22)},
          {ControlKind::Edit, 1324, "", At(160, 128, 96, 24)},
          {ControlKind::Static, -1, "right:", At(22, 158, 130, 22)},
          {ControlKind::Edit, 1326, "", At(160, 156, 96, 24)},
          {ControlKind::Static, -1, "bottom:", At(22, 186, 130, 22)},
          {ControlKind::Edit, 1328, "", At(160, 184, 96, 24)},
          {ControlKind::Static, -1, "left:", At(22, 214, 130, 22)},
          {ControlKind::Edit, 1329, "", At(160, 212, 96, 24)},
          {ControlKind::Group, -1, "Binning and Tiles", At(290, 8, 260, 116)},
          {ControlKind::Static, -1, "Software binning:", At(302, 34, 150, 22)},
          {ControlKind::ComboList, 1361, "", At(456, 32, 80, 24)},
          {ControlKind::Static, -1, "Horizontal divisions:", At(302, 62, 150, 22)},
          {ControlKind::ComboList, 1362, "", At(456, 60, 80, 24)},
          {ControlKind::Static, -1, "Vertical divisions:", At(302, 90, 150, 22)},
          {ControlKind::ComboList, 1363, "", At(456, 88, 80, 24)},
          {ControlKind::Group, -1, "Units", At(290, 132, 260, 58)},
          {ControlKind::Radio, 1646, "Pixels", At(302, 156, 100, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Percent (%)", At(410, 156, 130, 22)},
          {ControlKind::Static, -1, "Note: a desired width or height overrides the crop amount.",
           At(10, 262, 540, 22)},
          {ControlKind::Check, 1205, "Make these settings unique to the current observatory",
           At(10, 294, 540, 22)},
          {ControlKind::Button, 1130, "Load Defaults", At(10, 334, 120, 28)},
          {ControlKind::Button, 1619, "Save Settings", At(140, 334, 120, 28)},
          {ControlKind::Button, 1041, "Cancel", At(360, 334, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(460, 334, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
