// The Cluster Configuration window: the worker nodes of the cluster, and the Add Worker Node
// dialog.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ManageWorkerNodes() {
  static const DialogTemplate t{
      224,
      "Cluster Configuration",
      1000,
      340,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(6, 6, 988, 280)},
          {ControlKind::Button, 1241, "Add...", At(6, 300, 90, 28)},
          {ControlKind::Button, 1007, "Delete", At(102, 300, 90, 28)},
          {ControlKind::Button, 1130, "Delete All", At(198, 300, 90, 28)},
          {ControlKind::Button, 1242, "Ping Nodes", At(294, 300, 100, 28)},
          {ControlKind::Button, 1251, "View Selected Node...", At(400, 300, 160, 28)},
          {ControlKind::Button, 1256, "Reset Node", At(566, 300, 100, 28)},
      },
  };
  return t;
}

const DialogTemplate& AddWorkerNode() {
  static const DialogTemplate t{
      230,
      "Add Worker Node",
      360,
      200,
      0,
      {
          {ControlKind::Static, -1, "Name:", At(10, 14, 110, 20)},
          {ControlKind::Edit, 1247, "", At(130, 10, 220, 24)},
          {ControlKind::Static, -1, "Hostname:", At(10, 46, 110, 20)},
          {ControlKind::Edit, 1180, "", At(130, 42, 220, 24)},
          {ControlKind::Static, -1, "Port:", At(10, 78, 110, 20)},
          {ControlKind::Edit, 1248, "", At(130, 74, 100, 24)},
          {ControlKind::Static, -1, "Coefficient:", At(10, 110, 110, 20)},
          {ControlKind::Edit, 1249, "", At(130, 106, 100, 24)},
          {ControlKind::Button, 2, "Cancel", At(164, 160, 90, 28)},
          {ControlKind::DefaultButton, 1, "OK", At(260, 160, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
