// The lightcurve window: the plot filling the window, the magnitude range control on its right
// and the time or phase range control below it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Lightcurve() {
  static const DialogTemplate t{
      490,
      "Lightcurve",
      900,
      620,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1520, "", At(4, 4, 862, 582)},
          {ControlKind::Static, 1518, "", At(4, 590, 862, 26)},
          {ControlKind::Static, 1519, "", At(870, 4, 26, 582)},
      },
      492,
  };
  return t;
}

}  // namespace resources::dialogs
