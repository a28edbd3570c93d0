// The Dataset Navigator: the root folder, the four action buttons (hidden unless the settings
// show them) and the list of datasets.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& DatasetNavigator() {
  static const DialogTemplate t{
      696,
      "Dataset Navigator",
      860,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1, "Root path:", At(11, 15, 80, 20)},
          {ControlKind::Edit, 1132, "", At(94, 12, 655, 24)},
          {ControlKind::Button, 1133, "Browse...", At(759, 11, 90, 26)},
          {ControlKind::Button, 1962, "Mark as Ready", At(11, 46, 130, 26), CS_DISABLED},
          {ControlKind::Button, 1963, "Mark as Reviewed", At(151, 46, 130, 26), CS_DISABLED},
          {ControlKind::Button, 1960, "Archive", At(291, 46, 100, 26), CS_DISABLED},
          {ControlKind::Button, 1961, "Delete", At(401, 46, 100, 26), CS_DISABLED},
          {ControlKind::ListView, 1544, "", At(11, 83, 838, 366)},
      },
      698,
  };
  return t;
}

}  // namespace resources::dialogs
