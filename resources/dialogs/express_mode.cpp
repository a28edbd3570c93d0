// Express mode: the preparation steps run one after another, each with its settings window.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ExpressMode() {
  static const DialogTemplate t{
      347,
      "Express Mode",
      380,
      420,
      0,
      {
          {ControlKind::Group, -1, "Steps", At(10, 8, 360, 318)},
          {ControlKind::Check, 1209, "Calibrate", At(22, 32, 230, 22)},
          {ControlKind::Button, 1411, "Settings...", At(270, 30, 88, 26)},
          {ControlKind::Check, 1205, "Resize", At(22, 62, 230, 22)},
          {ControlKind::Button, 1618, "Settings...", At(270, 60, 88, 26)},
          {ControlKind::Check, 1210, "Debayer", At(22, 92, 230, 22)},
          {ControlKind::Button, 1413, "Settings...", At(270, 90, 88, 26)},
          {ControlKind::Check, 1208, "Plate solve", At(22, 122, 230, 22)},
          {ControlKind::Button, 1014, "Settings...", At(270, 120, 88, 26)},
          {ControlKind::Check, 1206, "Align", At(22, 152, 230, 22)},
          {ControlKind::Button, 1012, "Settings...", At(270, 150, 88, 26)},
          {ControlKind::Check, 1212, "Drizzle", At(22, 182, 230, 22)},
          {ControlKind::Button, 1016, "Settings...", At(270, 180, 88, 26)},
          {ControlKind::Check, 1211, "Evaluate Images", At(22, 212, 230, 22)},
          {ControlKind::Button, 1015, "Settings...", At(270, 210, 88, 26)},
          {ControlKind::Check, 1204, "Inject test targets", At(22, 242, 230, 22)},
          {ControlKind::Button, 1568, "Settings...", At(270, 240, 88, 26)},
          {ControlKind::Check, 1383, "Shuffle timestamps", At(22, 272, 230, 22)},
          {ControlKind::Button, 1582, "Settings...", At(270, 270, 88, 26)},
          {ControlKind::Check, 1356, "Clean up intermediate directories", At(22, 336, 340, 22)},
          {ControlKind::Button, 1041, "Save Changes", At(170, 380, 100, 28)},
          {ControlKind::DefaultButton, 1412, "Start", At(280, 380, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
