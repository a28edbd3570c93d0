// The object linker window.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObsLinker() {
  static const DialogTemplate t{
      446,
      "Object Linker",
      720,
      620,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Group, 1493, "Set A", At(10, 8, 700, 250)},
          {ControlKind::ListView, 1145, "", At(20, 30, 680, 180)},
          {ControlKind::Button, 1180, "Add Repository...", At(20, 218, 130, 28)},
          {ControlKind::Button, 1488, "Add Custom Path...", At(156, 218, 140, 28)},
          {ControlKind::Button, 1010, "Remove Selected", At(302, 218, 130, 28)},
          {ControlKind::Button, 1011, "Move to Set B", At(438, 218, 120, 28)},
          {ControlKind::Group, 1494, "Set B", At(10, 266, 700, 250)},
          {ControlKind::ListView, 1146, "", At(20, 288, 680, 180)},
          {ControlKind::Button, 1181, "Add Repository...", At(20, 476, 130, 28)},
          {ControlKind::Button, 1012, "Add Custom Path...", At(156, 476, 140, 28)},
          {ControlKind::Button, 1013, "Remove Selected", At(302, 476, 130, 28)},
          {ControlKind::Button, 1014, "Move to Set A", At(438, 476, 120, 28)},
          {ControlKind::Static, 1495, "Num threads:", At(10, 530, 100, 22)},
          {ControlKind::ComboList, 1361, "", At(112, 527, 70, 24)},
          {ControlKind::Static, -1, "Link timeout (seconds):", At(200, 530, 170, 22)},
          {ControlKind::Edit, 1324, "", At(372, 527, 70, 24), CS_NUMBER},
          {ControlKind::Button, 1124, "Refresh", At(520, 525, 90, 28)},
          {ControlKind::DefaultButton, 1412, "Start", At(620, 525, 90, 28)},
          {ControlKind::Progress, 1395, "", At(10, 562, 700, 18)},
          {ControlKind::Static, 1492, "Ready.", At(10, 586, 700, 22)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
