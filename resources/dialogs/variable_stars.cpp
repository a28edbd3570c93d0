// Template 632: the known variable stars of the first image (menu 634); template 854: their
// sources.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& VariableStars() {
  static const DialogTemplate t{
      632,
      "Known Variable Stars",
      800,
      420,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1544, "", At(8, 8, 784, 404)},
      },
      634,
  };
  return t;
}

const DialogTemplate& SettingsVariableStars() {
  static const DialogTemplate t{
      854,
      "Variable Star Settings",
      560,
      430,
      DS_RESIZABLE,
      {
          {ControlKind::Check, 1868, "Enable Online Source (VSX)", At(12, 12, 300, 22)},
          {ControlKind::Check, 1867, "Enable Gaia Variable Star Source", At(12, 40, 300, 22)},
          {ControlKind::Static, -1, "Path to Gaia Variable Star File:", At(12, 70, 300, 20)},
          {ControlKind::Edit, 1324, "", At(12, 92, 430, 24)},
          {ControlKind::Button, 1133, "Browse...", At(450, 91, 98, 26)},
          {ControlKind::Check, 1911, "Limit by magnitude", At(12, 126, 200, 22)},
          {ControlKind::Static, -1, "Max magnitude:", At(220, 128, 120, 20)},
          {ControlKind::Edit, 1180, "", At(340, 126, 80, 24)},
          {ControlKind::Static, -1, "Notes:", At(12, 160, 200, 20)},
          {ControlKind::Static, -1,
           "The Gaia Variable Star File is made from the Gaia mission's variability data.",
           At(12, 182, 536, 20)},
          {ControlKind::Static, -1,
           "* The Gaia Variable Star File provides only min and max magnitudes (no period "
           "information)",
           At(12, 204, 536, 36)},
          {ControlKind::RichEdit, 1808, "", At(12, 244, 536, 136),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::Button, 1041, "Cancel", At(342, 392, 100, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(448, 392, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
