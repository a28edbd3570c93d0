// Stat Collector: positions to mark in the other astrometry program, and its log to compare.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StatCollector() {
  static const DialogTemplate t{
      433,
      "Stat Collector",
      560,
      200,
      0,
      {
          {ControlKind::Static, -1, "Coordinate file:", At(10, 12, 120, 20)},
          {ControlKind::Edit, 1324, "", At(130, 10, 330, 22)},
          {ControlKind::Button, 1133, "Browse...", At(470, 9, 80, 24)},
          {ControlKind::Static, -1, "Pad X:", At(10, 44, 60, 20)},
          {ControlKind::Edit, 1180, "", At(70, 42, 60, 22)},
          {ControlKind::Static, -1, "Pad Y:", At(140, 44, 60, 20)},
          {ControlKind::Edit, 1181, "", At(200, 42, 60, 22)},
          {ControlKind::Static, -1, "Width:", At(270, 44, 60, 20)},
          {ControlKind::Edit, 1182, "", At(330, 42, 60, 22)},
          {ControlKind::Static, -1, "Height:", At(400, 44, 60, 20)},
          {ControlKind::Edit, 1271, "", At(460, 42, 60, 22)},
          {ControlKind::Button, 1002, "Start", At(10, 74, 100, 26)},
          {ControlKind::Static, -1, "Log file:", At(10, 116, 120, 20)},
          {ControlKind::Edit, 1480, "", At(130, 114, 330, 22)},
          {ControlKind::Button, 1134, "Browse...", At(470, 113, 80, 24)},
          {ControlKind::Button, 1479, "Load", At(10, 146, 100, 26)},
          {ControlKind::Button, 1041, "OK", At(450, 160, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
