// Track Analysis: the confidence training data, track list statistics and the cross match.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackAnalysis() {
  static const DialogTemplate t{
      534,
      "Track Analysis",
      560,
      330,
      0,
      {
          {ControlKind::Group, -1, "Confidence Model", At(6, 6, 548, 84)},
          {ControlKind::Static, 1760, "<empty>", At(16, 28, 200, 20)},
          {ControlKind::Button, 1759, "Start New Data File", At(16, 54, 160, 26)},
          {ControlKind::Button, 1587, "Generate Confidence Files", At(186, 54, 200, 26)},
          {ControlKind::Button, 1761, "Show Output Directory", At(396, 54, 154, 26)},
          {ControlKind::Group, -1, ".trk File Statistics", At(6, 96, 548, 70)},
          {ControlKind::Edit, 1324, "", At(16, 120, 360, 22)},
          {ControlKind::Button, 1135, "Browse...", At(386, 119, 70, 24)},
          {ControlKind::Button, 1737, "Generate Statistics", At(16, 140, 170, 22)},
          {ControlKind::Group, -1, "Cross-Match", At(6, 172, 548, 150)},
          {ControlKind::Static, -1, "Root A:", At(16, 198, 60, 20)},
          {ControlKind::Edit, 1325, "", At(80, 196, 380, 22)},
          {ControlKind::Button, 1136, "Browse...", At(470, 195, 70, 24)},
          {ControlKind::Static, -1, "Root B:", At(16, 228, 60, 20)},
          {ControlKind::Edit, 1326, "", At(80, 226, 380, 22)},
          {ControlKind::Button, 1137, "Browse...", At(470, 225, 70, 24)},
          {ControlKind::Check, 1385, "Create snapshots", At(16, 258, 200, 20)},
          {ControlKind::Button, 1764, "Perform Cross-Match", At(16, 284, 180, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
