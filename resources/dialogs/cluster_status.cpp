// The Cluster Status window of a cluster run, and the View Node window of one worker node.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ClusterStatus() {
  static const DialogTemplate t{
      240,
      "Cluster Status",
      500,
      320,
      DS_RESIZABLE | DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(6, 6, 488, 266)},
          {ControlKind::Button, 1124, "Refresh", At(6, 284, 90, 28)},
          {ControlKind::Button, 1412, "Start", At(308, 284, 90, 28)},
          {ControlKind::Button, 1041, "Cancel", At(404, 284, 90, 28), CS_DISABLED},
      },
  };
  return t;
}

const DialogTemplate& ViewNode() {
  static const DialogTemplate t{
      232,
      "View Node",
      360,
      360,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(6, 6, 348, 300)},
          {ControlKind::Button, 1252, "Go back", At(6, 318, 80, 28), CS_DISABLED},
          {ControlKind::Button, 1124, "Refresh", At(92, 318, 80, 28)},
          {ControlKind::Button, 1007, "Delete", At(178, 318, 80, 28)},
          {ControlKind::Button, 1253, "View log...", At(264, 318, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
