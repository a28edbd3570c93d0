// The question for one folder path.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SpecifyDirectory() {
  static const DialogTemplate t{
      448,
      "Specify Directory",
      460,
      116,
      0,
      {
          {ControlKind::Group, -1, "Path to Directory", At(10, 8, 440, 62)},
          {ControlKind::Edit, 1180, "", At(20, 32, 320, 24)},
          {ControlKind::Button, 1133, "Browse...", At(350, 31, 90, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(260, 80, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(360, 80, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
