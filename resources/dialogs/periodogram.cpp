// Template 493: the period spectrum plot with its period range control below and its RMSE range
// control on the right.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Periodogram() {
  static const DialogTemplate t{
      493,
      "Periodogram",
      800,
      480,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "", At(4, 4, 762, 442)},
          {ControlKind::Static, 1521, "", At(4, 450, 762, 26)},
          {ControlKind::Static, 1519, "", At(770, 4, 26, 442)},
      },
      499,
  };
  return t;
}

}  // namespace resources::dialogs
