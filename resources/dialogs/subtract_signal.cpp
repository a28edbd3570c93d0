// The static signal of the set taken off the viewer's selected region.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SubtractSignal() {
  static const DialogTemplate t{
      647,
      "Subtract Signal",
      560,
      360,
      0,
      {
          {ControlKind::Static, -1,
           "Step 1: Hold down the SHIFT key to enter region selection mode, then define the "
           "region.",
           At(10, 10, 540, 40)},
          {ControlKind::Static, -1,
           "Step 2: Adjust slider to achieve desired noise level:", At(10, 56, 540, 22)},
          {ControlKind::Slider, 1105, "", At(10, 82, 440, 26)},
          {ControlKind::Static, 1783, "50.00%", At(460, 84, 90, 22)},
          {ControlKind::Static, -1,
           "Step 3: Adjust slider to achieve desired subtraction coefficient:",
           At(10, 118, 540, 22)},
          {ControlKind::Slider, 1106, "", At(10, 144, 440, 26)},
          {ControlKind::Static, 1785, "25.00%", At(460, 146, 90, 22)},
          {ControlKind::Static, -1, "Step 4: Click \"Subtract\" to finalize the process.",
           At(10, 180, 540, 22)},
          {ControlKind::Radio, 1646, "Apply only to current image (revert/redo available)",
           At(10, 210, 540, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Apply to selected images", At(10, 236, 540, 22)},
          {ControlKind::Radio, 1648, "Apply to all images", At(10, 262, 540, 22)},
          {ControlKind::DefaultButton, 1530, "Subtract", At(10, 312, 160, 28)},
          {ControlKind::Button, 1130, "Revert Changes", At(190, 312, 160, 28), CS_DISABLED},
          {ControlKind::Button, 1784, "Redo Changes", At(370, 312, 160, 28), CS_DISABLED},
      },
  };
  return t;
}

}  // namespace resources::dialogs
