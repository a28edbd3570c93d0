// The line fixer's settings and its preview on the viewer's frame.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LineFixer() {
  static const DialogTemplate t{
      772,
      "Line Fix",
      440,
      330,
      0,
      {
          {ControlKind::Group, -1, "Direction", At(10, 8, 200, 112)},
          {ControlKind::Check, 1867, "Fix horizontal", At(24, 32, 176, 22)},
          {ControlKind::Check, 1868, "Fix vertical", At(24, 60, 176, 22)},
          {ControlKind::Group, -1, "Comparison", At(220, 8, 210, 112)},
          {ControlKind::Check, 1869, "Compare max", At(234, 32, 186, 22)},
          {ControlKind::Check, 1870, "Compare min", At(234, 60, 186, 22)},
          {ControlKind::Check, 1871, "Select first order", At(234, 88, 186, 22)},
          {ControlKind::Static, -1, "Num passes:", At(14, 134, 120, 22)},
          {ControlKind::Edit, 1238, "", At(140, 132, 80, 24)},
          {ControlKind::Static, -1, "Window size:", At(14, 164, 120, 22)},
          {ControlKind::Edit, 1324, "", At(140, 162, 80, 24)},
          {ControlKind::Static, -1, "ADU offset:", At(14, 194, 120, 22)},
          {ControlKind::Edit, 1325, "", At(140, 192, 80, 24)},
          {ControlKind::Button, 1124, "Refresh Preview", At(250, 132, 180, 26)},
          {ControlKind::Button, 1130, "Revert", At(250, 164, 180, 26)},
          {ControlKind::Check, 1205, "Make these settings unique to the active observatory",
           At(14, 232, 416, 22)},
          {ControlKind::Button, 1479, "Load Defaults", At(10, 290, 120, 26)},
          {ControlKind::Button, 1638, "Save Settings", At(140, 290, 120, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(340, 290, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
