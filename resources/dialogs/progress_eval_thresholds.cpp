// Progress of the threshold-evaluation run.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressEvalThresholds() {
  static const DialogTemplate t{
      560,
      "Evaluating Thresholds...",
      400,
      100,
      0,
      {
          {ControlKind::Progress, 1010, "", At(10, 12, 380, 18)},
          {ControlKind::Static, 1011, "Progress", At(10, 40, 380, 20)},
          {ControlKind::Button, 1396, "Abort", At(305, 64, 85, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
