// Observations -- Single Target: the observations measured on one object in the viewer.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Observations() {
  static const DialogTemplate t{
      173,
      "Observations -- Single Target",
      960,
      410,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1146, "", At(10, 10, 940, 340)},
          {ControlKind::Button, 1158, "Reset List", At(10, 368, 120, 28)},
          {ControlKind::Button, 1159, "Delete Selected", At(140, 368, 140, 28)},
          {ControlKind::Check, 1204, "Automatically reset list after adding target",
           At(390, 371, 380, 22)},
          {ControlKind::Button, 1310, "Add to Target List...", At(780, 368, 170, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
