// The Track - Positions window: the positions list above the animation button.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackAstrometry() {
  static const DialogTemplate t{
      144,
      "Track - Positions",
      700,
      360,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1102, "", At(8, 8, 684, 304)},
          {ControlKind::Button, 1221, "Add Animation Stack", At(532, 320, 160, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
