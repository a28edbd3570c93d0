// The Verify Track window: the current track's texts, the blink and observation choices and the
// buttons that step through the tracks and measure the shown one.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& VerifyTrack() {
  static const DialogTemplate t{
      289,
      "Verify Track",
      440,
      330,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Static, -1, "Examine the track in the Image Viewer.", At(10, 8, 420, 20)},
          {ControlKind::Static, -1, "If it looks valid, click \"Add Observations\".",
           At(10, 28, 420, 20)},
          {ControlKind::Static, -1, "Track:", At(10, 58, 60, 20)},
          {ControlKind::Static, 1013, "", At(74, 58, 140, 20)},
          {ControlKind::Static, -1, "Label:", At(10, 80, 60, 20)},
          {ControlKind::Static, 1342, "", At(74, 80, 356, 20)},
          {ControlKind::Static, -1, "Speed:", At(10, 102, 60, 20)},
          {ControlKind::Static, 1343, "", At(74, 102, 140, 20)},
          {ControlKind::Static, -1, "PA:", At(222, 102, 40, 20)},
          {ControlKind::Static, 1344, "", At(266, 102, 164, 20)},
          {ControlKind::Group, -1, "Animation", At(10, 128, 420, 60)},
          {ControlKind::ComboList, 1348,
           "None|50 ms|100 ms|150 ms|200 ms|250 ms|300 ms|400 ms|500 ms|750 ms|1000 ms|1500 "
           "ms|2000 ms|2500 ms|3000 ms",
           At(20, 150, 110, 24)},
          {ControlKind::ComboList, 1340, "", At(140, 150, 120, 24)},
          {ControlKind::Check, 1204, "Follow target", At(272, 152, 150, 20)},
          {ControlKind::Static, -1, "Num obs to generate:", At(10, 200, 170, 20)},
          {ControlKind::ComboList, 1361, "", At(184, 198, 130, 24)},
          {ControlKind::Check, 1356, "Advanced mode", At(320, 200, 116, 20)},
          {ControlKind::Static, -1, "Photometry of substacks:", At(10, 230, 170, 20)},
          {ControlKind::ComboList, 1362,
           "Highest Accuracy|Fast (\xC2\xB1"
           "0.1 mag)",
           At(184, 228, 140, 24)},
          {ControlKind::Button, 1049, "<-- Prev", At(10, 262, 80, 26)},
          {ControlKind::Button, 1054, "Next -->", At(96, 262, 80, 26)},
          {ControlKind::DefaultButton, 1310, "Add Observations", At(182, 262, 130, 26)},
          {ControlKind::Button, 1345, "Pause", At(318, 262, 54, 26)},
          {ControlKind::Button, 1341, "Refresh", At(376, 262, 54, 26)},
          {ControlKind::Progress, 1395, "", At(10, 298, 420, 20)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
