// Observations -- All Targets: the observation list from which the reports are written.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObsListAdes() {
  static const DialogTemplate t{
      268,
      "Observations -- All Targets",
      820,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 800, 400)},
      },
      295,
  };
  return t;
}

}  // namespace resources::dialogs
