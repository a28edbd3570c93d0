// Batch processing: the folders to run one after the other, and the buttons that run them.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& BatchMode() {
  static const DialogTemplate t{
      502,
      "Batch Processing",
      760,
      392,
      0,
      {
          {ControlKind::ListView, 1533, "", At(10, 10, 740, 300)},
          {ControlKind::Button, 1535, "Add Directories...", At(10, 322, 130, 26)},
          {ControlKind::Button, 1969, "Add Previous", At(146, 322, 110, 26)},
          {ControlKind::Button, 1050, "Remove Selected from List", At(262, 322, 180, 26),
           CS_DISABLED},
          {ControlKind::Button, 1638, "Settings...", At(448, 322, 90, 26)},
          {ControlKind::Button, 1415, "View Log", At(544, 322, 80, 26)},
          {ControlKind::Check, 1970, "Skip folders done earlier", At(10, 358, 300, 22)},
          {ControlKind::Button, 1041, "Cancel", At(564, 356, 90, 26)},
          {ControlKind::DefaultButton, 1534, "Begin", At(660, 356, 90, 26), CS_DISABLED},
      },
  };
  return t;
}

}  // namespace resources::dialogs
