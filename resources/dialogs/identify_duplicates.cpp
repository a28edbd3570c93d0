// Pairs of observations of the list that lie close together in time and on the sky.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& IdentifyDuplicates() {
  static const DialogTemplate t{
      298,
      "Identify Duplicates",
      1040,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 1020, 350)},
          {ControlKind::Static, 1352, "Max delta time:", At(10, 378, 110, 20)},
          {ControlKind::Edit, 1324, "", At(125, 375, 80, 24)},
          {ControlKind::Static, 1353, "seconds", At(210, 378, 70, 20)},
          {ControlKind::Static, 1354, "Max distance:", At(290, 378, 100, 20)},
          {ControlKind::Edit, 1325, "", At(395, 375, 80, 24)},
          {ControlKind::Static, 1355, "arcseconds", At(480, 378, 90, 20)},
          {ControlKind::Button, 1124, "Refresh", At(820, 373, 90, 28)},
          {ControlKind::Button, 1159, "Delete Selected", At(915, 373, 115, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
