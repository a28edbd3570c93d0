// The Configure Cluster window: the machines that take part in a cluster run.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConfigCluster() {
  static const DialogTemplate t{
      238,
      "Configure Cluster",
      520,
      350,
      0,
      {
          {ControlKind::Static, -1, "Unallocated Nodes", At(6, 6, 240, 20)},
          {ControlKind::ListView, 1146, "", At(6, 28, 240, 240)},
          {ControlKind::Static, -1, "Allocated Nodes", At(274, 6, 240, 20)},
          {ControlKind::ListView, 1145, "", At(274, 28, 240, 240)},
          {ControlKind::Button, 1258, "Allocate Selected", At(6, 276, 150, 28)},
          {ControlKind::Button, 1010, "Deallocate Selected", At(274, 276, 150, 28)},
          {ControlKind::Button, 1041, "Cancel", At(330, 314, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(424, 314, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
