// The dataset navigator's settings: the archive folder and four switches.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SettingsDatasetNavigator() {
  static const DialogTemplate t{
      800,
      "Settings - Dataset Navigator",
      560,
      236,
      0,
      {
          {ControlKind::Static, -1, "Archive path:", At(10, 15, 100, 20)},
          {ControlKind::Edit, 1324, "", At(112, 12, 338, 24)},
          {ControlKind::Button, 1133, "Browse...", At(460, 11, 90, 26)},
          {ControlKind::Check, 1867, "Override active observatory from loaded dataset",
           At(10, 50, 540, 22)},
          {ControlKind::Check, 1911, "Auto populate designation from 'TAR_NAME' keyword",
           At(10, 78, 540, 22)},
          {ControlKind::Check, 1205,
           "Include parent folder when performing delete/archive operations (caution)",
           At(10, 106, 540, 22)},
          {ControlKind::Check, 1383, "Display context menu actions as buttons",
           At(10, 134, 540, 22)},
          {ControlKind::Button, 1041, "Cancel", At(350, 196, 90, 26)},
          {ControlKind::DefaultButton, 1042, "Save Settings", At(450, 196, 100, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
