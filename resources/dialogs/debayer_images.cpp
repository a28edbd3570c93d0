// The debayer run's choices: Bayer pattern, output channels and interpolation.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& DebayerImages() {
  static const DialogTemplate t{
      761,
      "Debayer Images",
      520,
      352,
      0,
      {
          {ControlKind::Static, -1, "Bayer Pattern:", At(10, 14, 110, 22)},
          {ControlKind::ComboList, 1831, "", At(124, 12, 200, 24)},
          {ControlKind::Static, -1, "Output:", At(10, 46, 110, 22)},
          {ControlKind::ComboList, 1833, "", At(124, 44, 200, 24)},
          {ControlKind::Static, -1, "Mode:", At(10, 78, 110, 22)},
          {ControlKind::ComboList, 1361, "", At(124, 76, 200, 24)},
          {ControlKind::RichEdit, 1809, "", At(10, 112, 500, 152),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::Check, 1205, "Make these settings unique to the current observatory",
           At(10, 274, 500, 22)},
          {ControlKind::Button, 1130, "Load Defaults", At(10, 314, 120, 28)},
          {ControlKind::Button, 1619, "Save Settings", At(140, 314, 120, 28)},
          {ControlKind::Button, 1041, "Cancel", At(320, 314, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(420, 314, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
