// Batch mode's settings: the automatic run or a Lua script for each folder.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SettingsBatchMode() {
  static const DialogTemplate t{
      877,
      "Settings - Batch Mode",
      520,
      196,
      0,
      {
          {ControlKind::Radio, 1646, "Use Auto Run", At(14, 14, 200, 22), CS_GROUPSTART},
          {ControlKind::Button, 1972, "Settings...", At(220, 12, 90, 26)},
          {ControlKind::Radio, 1647, "Use the following Lua script:", At(14, 50, 300, 22)},
          {ControlKind::Edit, 1184, "", At(34, 78, 380, 24)},
          {ControlKind::Button, 1973, "Browse...", At(420, 77, 90, 26)},
          {ControlKind::Check, 1867, "Operate in background", At(34, 112, 300, 22)},
          {ControlKind::Button, 1041, "Cancel", At(324, 158, 90, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(420, 158, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
