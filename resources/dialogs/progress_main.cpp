// The status window every processing run updates.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressMain() {
  static const DialogTemplate t{
      390,
      "Status",
      420,
      150,
      0,
      {
          {ControlKind::Progress, 1395, "", At(10, 10, 400, 18)},
          {ControlKind::Static, 1011, "Ready", At(10, 36, 400, 20)},
          {ControlKind::Static, -1, "GPU Acceleration:", At(10, 62, 120, 20)},
          {ControlKind::Static, 1685, "", At(135, 62, 275, 20)},
          {ControlKind::Static, -1, "Observatory:", At(10, 86, 120, 20)},
          {ControlKind::Static, 1567, "", At(135, 86, 275, 20)},
          {ControlKind::Button, 1345, "Pause", At(230, 114, 85, 26)},
          {ControlKind::Button, 1041, "Cancel", At(325, 114, 85, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
