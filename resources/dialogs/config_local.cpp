// The Local Configuration window: the worker nodes to run on this machine, and the Command Line
// Syntax box that shows how to start them by hand.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConfigLocal() {
  static const DialogTemplate t{
      349,
      "Local Configuration",
      520,
      460,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Static, -1, "Port:", At(10, 14, 260, 20)},
          {ControlKind::Edit, 1164, "", At(280, 10, 90, 24), CS_NUMBER},
          {ControlKind::Static, 1495, "CPU threads for this worker node:", At(10, 46, 260, 20)},
          {ControlKind::ComboList, 1361, "", At(280, 42, 90, 24)},
          {ControlKind::Check, 1204, "Check here to enable GPU acceleration for this worker node",
           At(10, 76, 500, 22)},
          {ControlKind::Static, 1688, "GPU Device:", At(10, 108, 100, 20)},
          {ControlKind::ComboList, 1417, "", At(120, 104, 390, 24)},
          {ControlKind::Button, 1419, "Add to List", At(10, 138, 120, 28)},
          {ControlKind::ListView, 1145, "", At(10, 174, 500, 200)},
          {ControlKind::Button, 1420, "Delete All", At(10, 382, 110, 28)},
          {ControlKind::Button, 1159, "Delete Selected", At(126, 382, 130, 28)},
          {ControlKind::Button, 1180, "View Command Line Syntax", At(262, 382, 248, 28)},
          {ControlKind::Button, 1421, "Launch Worker Nodes", At(10, 418, 180, 28)},
          {ControlKind::Static, 1725, "", At(200, 424, 310, 20), CS_HIDDEN},
      },
  };
  return t;
}

const DialogTemplate& CmdSyntax() {
  static const DialogTemplate t{
      351,
      "Command Line Syntax",
      640,
      320,
      DS_RESIZABLE,
      {
          {ControlKind::RichEdit, 1376, "", At(6, 6, 628, 270),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::Button, 2, "Cancel", At(444, 284, 90, 28)},
          {ControlKind::DefaultButton, 1, "OK", At(544, 284, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
