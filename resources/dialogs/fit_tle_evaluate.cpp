// Evaluate Observations: the input TLE over the output, the buttons along the bottom.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FitTleEvaluate() {
  static const DialogTemplate t{
      831,
      "Evaluate Observations",
      760,
      480,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1, "Input TLE:", At(10, 8, 200, 20)},
          {ControlKind::RichEdit, 1376, "", At(10, 30, 740, 70), CS_MULTILINE},
          {ControlKind::Static, -1, "Output:", At(10, 108, 200, 20)},
          {ControlKind::RichEdit, 1377, "", At(10, 130, 740, 300), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Button, 1050, "Find Time Offset", At(10, 442, 140, 28)},
          {ControlKind::Button, 1865, "Reset Output", At(400, 442, 110, 28)},
          {ControlKind::Button, 1041, "Cancel", At(520, 442, 110, 28)},
          {ControlKind::DefaultButton, 1412, "Start", At(640, 442, 110, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
