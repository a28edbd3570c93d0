// The Blink Stacks window: the list of stacks that blink in the image viewer, the rate and the
// follow switch.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& BlinkStacks() {
  static const DialogTemplate t{
      216,
      "Blink Stacks",
      330,
      270,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 310, 180)},
          {ControlKind::Static, -1, "Blink rate:", At(10, 202, 80, 20)},
          {ControlKind::ComboList, 1220,
           "None|50 ms|100 ms|150 ms|200 ms|250 ms|300 ms|400 ms|500 ms|750 ms|1000 ms|1500 "
           "ms|2000 ms|2500 ms|3000 ms",
           At(94, 200, 110, 24)},
          {ControlKind::Check, 1204, "Follow target", At(214, 202, 110, 20)},
          {ControlKind::Button, 1049, "Reset", At(10, 234, 90, 26)},
          {ControlKind::Button, 1130, "Pause", At(106, 234, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
