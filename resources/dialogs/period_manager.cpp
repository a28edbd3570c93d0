// Template 712: the two periods of a lightcurve with two periods, their search parameters and
// which of their models are subtracted from the plotted data.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PeriodManager() {
  static const DialogTemplate t{
      712,
      "Period Manager",
      640,
      300,
      0,
      {
          {ControlKind::ListView, 1543, "", At(8, 8, 350, 90), CS_SINGLESEL},
          {ControlKind::Button, 1845, "Update Period 1 from Current Period", At(8, 108, 300, 28)},
          {ControlKind::Button, 1011, "Load Period 1 Search Parameters", At(318, 108, 300, 28)},
          {ControlKind::Button, 1010, "Update Period 2 from Current Period", At(8, 142, 300, 28)},
          {ControlKind::Button, 1012, "Load Period 2 Search Parameters", At(318, 142, 300, 28)},
          {ControlKind::Radio, 1465, "View data with no subtraction", At(12, 182, 400, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1466, "View data with period 1 subtracted", At(12, 208, 400, 22)},
          {ControlKind::Radio, 1467, "View data with period 2 subtracted", At(12, 234, 400, 22)},
          {ControlKind::Radio, 1468, "View data with both periods subtracted",
           At(12, 260, 400, 22)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
