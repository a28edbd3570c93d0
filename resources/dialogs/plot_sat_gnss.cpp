// Evaluate Observations (GNSS): the report of the last GNSS check in one text box.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatGnss() {
  static const DialogTemplate t{
      833,
      "Evaluate Observations (GNSS)",
      820,
      480,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1377, "", At(10, 10, 800, 460), CS_MULTILINE | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
