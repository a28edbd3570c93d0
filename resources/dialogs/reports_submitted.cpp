// Submitted MPC Reports: the archive by date and the selected report.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ReportsSubmitted() {
  static const DialogTemplate t{
      798,
      "Submitted MPC Reports",
      1000,
      520,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 200, 500), CS_SINGLESEL},
          {ControlKind::RichEdit, 1808, "", At(220, 10, 770, 500),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
