// The ranked candidate links of the last object-linker run.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LinkResults() {
  static const DialogTemplate t{
      454,
      "Link Results",
      640,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 620, 350)},
          {ControlKind::Static, -1, "Links per object:", At(10, 378, 120, 20)},
          {ControlKind::ComboList, 1361, "", At(135, 375, 60, 24)},
          {ControlKind::Check, 1336, "Exclude links having q <", At(215, 377, 190, 22)},
          {ControlKind::Edit, 1324, "", At(410, 375, 70, 24)},
          {ControlKind::Button, 1124, "Refresh", At(540, 373, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
