// Moving and measuring again the observation chosen in the observation list.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ModifyObservation() {
  static const DialogTemplate t{
      375,
      "Modify Observation",
      420,
      170,
      0,
      {
          {ControlKind::Check, 1204, "Move centroid with arrow buttons", At(10, 10, 400, 22)},
          {ControlKind::Button, 1002, "Apply centroid specified by green crosshairs",
           At(10, 44, 400, 28)},
          {ControlKind::Button, 1003, "Re-calculate centroid using current pixel location",
           At(10, 80, 400, 28)},
          {ControlKind::Button, 1041, "Cancel", At(320, 130, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
