// Report (MPC1992 format): the 80-column report text and what can be done with it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Report() {
  static const DialogTemplate t{
      182,
      "Report (MPC1992 format)",
      780,
      480,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1289, "", At(10, 10, 760, 420), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Button, 1290, "Copy to Clipboard", At(10, 442, 150, 28)},
          {ControlKind::Button, 1291, "Save to file...", At(170, 442, 130, 28)},
          {ControlKind::Button, 1789, "Send to MPC...", At(310, 442, 130, 28)},
          {ControlKind::Button, 1002, "Dismiss", At(680, 442, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
