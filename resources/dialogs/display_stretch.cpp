// The hyperbolic display stretch of the image viewer: black level, white level and strength.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& DisplayStretchDialog() {
  static const DialogTemplate t{
      766,
      "Display Stretch",
      430,
      170,
      0,
      {
          {ControlKind::Check, 1867, "Hyperbolic stretch", At(10, 10, 200, 22)},
          {ControlKind::Static, -1, "Min", At(10, 42, 40, 22)},
          {ControlKind::Slider, 1105, "", At(54, 40, 290, 26)},
          {ControlKind::Static, 1365, "1.000", At(352, 42, 68, 22)},
          {ControlKind::Static, -1, "Max", At(10, 74, 40, 22)},
          {ControlKind::Slider, 1106, "", At(54, 72, 290, 26)},
          {ControlKind::Static, 1366, "1.000", At(352, 74, 68, 22)},
          {ControlKind::Static, -1, "Add", At(10, 106, 40, 22)},
          {ControlKind::Slider, 1107, "", At(54, 104, 290, 26)},
          {ControlKind::Static, 1611, "0.000", At(352, 106, 68, 22)},
          {ControlKind::Button, 1042, "Save Preset", At(10, 136, 120, 26)},
          {ControlKind::Button, 1479, "Load Preset", At(140, 136, 120, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
