// The object repositories window and its "New Repository" dialog.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObjectRepositories() {
  static const DialogTemplate t{
      450,
      "Object Repositories",
      800,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1489, "", At(10, 10, 780, 350)},
          {ControlKind::Button, 1241, "New...", At(10, 374, 80, 28)},
          {ControlKind::Button, 1050, "Remove Selected", At(96, 374, 120, 28)},
          {ControlKind::Button, 1491, "Open in Explorer...", At(222, 374, 130, 28)},
          {ControlKind::Button, 1490, "Restore Default", At(358, 374, 110, 28)},
          {ControlKind::Button, 1124, "Refresh", At(474, 374, 80, 28)},
          {ControlKind::Button, 1041, "Cancel", At(600, 374, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(700, 374, 90, 28)},
      },
      462,
  };
  return t;
}

const DialogTemplate& AddRepo() {
  static const DialogTemplate t{
      452,
      "New Repository",
      520,
      130,
      0,
      {
          {ControlKind::Static, -1, "Name:", At(10, 12, 80, 20)},
          {ControlKind::Edit, 1324, "", At(96, 10, 300, 24)},
          {ControlKind::Static, -1, "Directory:", At(10, 44, 80, 20)},
          {ControlKind::Edit, 1132, "", At(96, 42, 318, 24)},
          {ControlKind::Button, 1133, "Browse...", At(420, 41, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(320, 90, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(420, 90, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
