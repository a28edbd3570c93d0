// The Connection Log window: every line of the cluster's requests and of a node's server.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConnectionLog() {
  static const DialogTemplate t{
      228,
      "Connection Log",
      640,
      360,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1246, "", At(6, 6, 628, 348),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
