// Progress of the confidence computation of all tracks.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressComputeConfidence() {
  static const DialogTemplate t{
      540,
      "Compute Confidence",
      360,
      100,
      0,
      {
          {ControlKind::Progress, 1010, "", At(10, 12, 340, 18)},
          {ControlKind::Button, 1041, "Cancel", At(265, 64, 85, 26)},
          {ControlKind::Static, 1011, "Track 5000/5000", At(10, 40, 240, 20)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
