// The plate-solve settings, the run's Start/Abort button and the removal of plate solutions.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlateSolve() {
  static const DialogTemplate t{
      187,
      "Plate Solve Images",
      640,
      470,
      0,
      {
          {ControlKind::Static, 1654, "Plate scale, lower-bounds:", At(10, 14, 220, 22)},
          {ControlKind::Edit, 1165, "", At(240, 12, 90, 24)},
          {ControlKind::Static, 1656, "arcsec/pixel", At(340, 14, 140, 22)},
          {ControlKind::Static, 1655, "Plate scale, upper-bounds:", At(10, 46, 220, 22)},
          {ControlKind::Edit, 1166, "", At(240, 44, 90, 24)},
          {ControlKind::Static, 1657, "arcsec/pixel", At(340, 46, 140, 22)},
          {ControlKind::Static, 1791, "Star extraction mode:", At(10, 78, 220, 22)},
          {ControlKind::ComboList, 1831, "", At(240, 76, 120, 24)},
          {ControlKind::Static, 1658, "Downsample factor:", At(10, 110, 220, 22)},
          {ControlKind::ComboList, 1361, "", At(240, 108, 90, 24)},
          {ControlKind::Static, 1659, "Reference image:", At(10, 142, 220, 22)},
          {ControlKind::ComboList, 1532, "", At(240, 140, 120, 24)},
          {ControlKind::Check, 1877, "Solve only the reference image ", At(10, 176, 400, 22)},
          {ControlKind::Static, 1878, "(otherwise every image of the list is solved)",
           At(30, 200, 560, 22)},
          {ControlKind::Group, 1660, "", At(10, 228, 620, 120)},
          {ControlKind::Check, 1356, "Narrow search to RA/Dec (reduces search time)",
           At(22, 240, 500, 22)},
          {ControlKind::Radio, 1646, "From FITS header", At(40, 268, 200, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1376, "From input:", At(250, 268, 130, 22)},
          {ControlKind::Edit, 1327, "", At(390, 266, 170, 24)},
          {ControlKind::Static, 1883, "(RA, Dec)", At(568, 268, 58, 22)},
          {ControlKind::Static, 1884, "Search radius:", At(40, 306, 130, 22)},
          {ControlKind::Edit, 1326, "", At(180, 304, 80, 24)},
          {ControlKind::Static, 1885, "degrees (default=15.0 degrees)", At(270, 306, 300, 22)},
          {ControlKind::Check, 1206, "Make these settings unique to the active observatory",
           At(10, 360, 500, 22)},
          {ControlKind::Button, 1496, "Remove WCS", At(10, 396, 120, 28)},
          {ControlKind::Button, 1661, "Clear Log", At(140, 396, 110, 28)},
          {ControlKind::Static, 1886,
           "Start writes the solution into the header of each loaded image file; its pixels "
           "stay as they are.",
           At(262, 390, 368, 40)},
          {ControlKind::Button, 1478, "Defaults", At(10, 432, 110, 28)},
          {ControlKind::Button, 1619, "Save Settings", At(130, 432, 130, 28)},
          {ControlKind::DefaultButton, 1002, "Start", At(530, 432, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
