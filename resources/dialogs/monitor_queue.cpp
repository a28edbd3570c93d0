// The monitor queue: the watched folder and the list of datasets found in it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& MonitorQueue() {
  static const DialogTemplate t{
      790,
      "Monitor Queue",
      560,
      360,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1, "Folder to monitor:", At(10, 12, 130, 20)},
          {ControlKind::Edit, 1132, "", At(142, 10, 312, 24)},
          {ControlKind::Button, 1133, "Browse...", At(460, 9, 90, 26)},
          {ControlKind::ListView, 1544, "", At(10, 44, 540, 306)},
      },
      792,
  };
  return t;
}

}  // namespace resources::dialogs
