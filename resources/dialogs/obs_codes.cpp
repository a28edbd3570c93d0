// Observatory Codes: the local copy of the Minor Planet Center's list, its download and the
// copy for the orbit program.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObsCodes() {
  static const DialogTemplate t{
      517,
      "Observatory Codes",
      560,
      268,
      0,
      {
          {ControlKind::Static, -1,
           "The list of observatory codes is published by the Minor Planet Center:",
           At(10, 10, 540, 20)},
          {ControlKind::Static, 1323, "", At(10, 32, 540, 20)},
          {ControlKind::Group, -1, "Path to ObsCodes.html", At(10, 62, 540, 96)},
          {ControlKind::Edit, 1324, "", At(20, 86, 420, 24)},
          {ControlKind::Button, 1133, "Browse...", At(450, 85, 90, 26)},
          {ControlKind::Button, 1010, "Verify Path", At(20, 120, 130, 26)},
          {ControlKind::Button, 1550, "Download ObsCodes.html", At(160, 120, 190, 26)},
          {ControlKind::Button, 1551, "Copy to FindOrb Directory", At(360, 120, 180, 26)},
          {ControlKind::Static, -1,
           "Find_Orb reads the list from its own folder: copy it there after a download.",
           At(10, 168, 540, 20)},
          {ControlKind::Static, 1552, "Ready.", At(10, 196, 540, 20)},
          {ControlKind::DefaultButton, 1002, "OK", At(360, 230, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(460, 230, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
