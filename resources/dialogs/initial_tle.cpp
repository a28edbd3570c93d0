// The initial-TLE search: the slant range's limits and step, the buttons, and the results log.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& InitialTle() {
  static const DialogTemplate t{
      858,
      "Initial TLE - Adjustable Range Limits",
      640,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1, "Slant Range:", At(10, 14, 90, 20)},
          {ControlKind::Static, -1, "Min:", At(104, 14, 34, 20)},
          {ControlKind::Edit, 1327, "", At(140, 10, 70, 24)},
          {ControlKind::Static, -1, "Max:", At(220, 14, 34, 20)},
          {ControlKind::Edit, 1328, "", At(256, 10, 70, 24)},
          {ControlKind::Static, -1, "Step:", At(336, 14, 38, 20)},
          {ControlKind::Edit, 1329, "", At(376, 10, 70, 24)},
          {ControlKind::Static, -1, "Earth radii", At(456, 14, 90, 20)},
          {ControlKind::Button, 1478, "Defaults", At(10, 44, 90, 26)},
          {ControlKind::Button, 1865, "Copy Output to TLE Propagator", At(110, 44, 220, 26),
           CS_DISABLED},
          {ControlKind::DefaultButton, 1130, "Begin Search", At(500, 44, 130, 26)},
          {ControlKind::RichEdit, 1377, "", At(10, 80, 620, 330), CS_MULTILINE | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
