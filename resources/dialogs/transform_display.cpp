// The viewer's display transform: flips, rotation north up or by a custom angle.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TransformDisplay() {
  static const DialogTemplate t{
      549,
      "Transform Display",
      330,
      264,
      0,
      {
          {ControlKind::Check, 1204, "Flip horizontal", At(12, 10, 200, 22)},
          {ControlKind::Check, 1205, "Flip vertical", At(12, 36, 200, 22)},
          {ControlKind::Check, 1206, "Rotate", At(12, 62, 200, 22)},
          {ControlKind::Radio, 1466, "North points up (requires WCS)", At(32, 88, 290, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1424, "Custom amount:", At(32, 116, 140, 22)},
          {ControlKind::Edit, 1324, "", At(176, 115, 76, 24)},
          {ControlKind::Static, 1631, "degrees", At(258, 116, 64, 22)},
          {ControlKind::Button, 1012, "-15", At(32, 148, 50, 26)},
          {ControlKind::Button, 1011, "-5", At(88, 148, 50, 26)},
          {ControlKind::Button, 1633, "0", At(144, 148, 50, 26)},
          {ControlKind::Button, 1634, "+5", At(200, 148, 50, 26)},
          {ControlKind::Button, 1010, "+15", At(256, 148, 50, 26)},
          {ControlKind::Check, 1867, "Make unique to current observatory", At(12, 188, 310, 22)},
          {ControlKind::Button, 1130, "Load Defaults", At(12, 226, 120, 26)},
          {ControlKind::DefaultButton, 1632, "Close", At(228, 226, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
