// The Photometry Measurements window: the entries of the current photometry set.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PhotoMeasurements() {
  static const DialogTemplate t{
      520,
      "Photometry Measurements",
      1000,
      360,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1509, "", At(8, 8, 984, 344)},
      },
      684,
  };
  return t;
}

}  // namespace resources::dialogs
