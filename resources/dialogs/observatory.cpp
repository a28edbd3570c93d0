// Observatory Configuration: the user's observatories, the active one and the order of the list.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObservatoryConfig() {
  static const DialogTemplate t{
      507,
      "Observatory Configuration",
      780,
      360,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1539, "", At(10, 10, 760, 296)},
          {ControlKind::Static, 1541, "Active Observatory:", At(10, 323, 140, 22)},
          {ControlKind::Edit, 1324, "", At(152, 320, 236, 24), CS_READONLY},
          {ControlKind::Button, 1870, "Move Selected Items Up", At(396, 318, 184, 28)},
          {ControlKind::Button, 1010, "Move Selected Items Down", At(586, 318, 184, 28)},
      },
      509,
  };
  return t;
}

}  // namespace resources::dialogs
