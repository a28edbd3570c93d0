// ADES (PSV-formatted) Report: the ADES report text and what can be done with it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ReportAdes() {
  static const DialogTemplate t{
      252,
      "ADES (PSV-formatted) Report",
      980,
      480,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1285, "", At(10, 10, 960, 420), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Button, 1290, "Copy to Clipboard", At(10, 442, 150, 28)},
          {ControlKind::Button, 1291, "Save to file...", At(170, 442, 130, 28)},
          {ControlKind::Button, 1785, "Send to MPC...", At(310, 442, 130, 28)},
          {ControlKind::Button, 1002, "Dismiss", At(880, 442, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
