// The sky survey image over the viewer's image: the download log, the hand adjustments of
// shift, rotation, scale and transparency, and the overlay mode.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ViewPoss() {
  static const DialogTemplate t{
      602,
      "View Palomar Sky Survey (POSS) Image",
      560,
      436,
      0,
      {
          {ControlKind::RichEdit, 1376, "", At(10, 10, 540, 180),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::Static, -1, "Shift (X):", At(10, 204, 100, 22)},
          {ControlKind::Edit, 1330, "0.00", At(114, 202, 80, 24)},
          {ControlKind::Slider, 1111, "", At(204, 200, 346, 28)},
          {ControlKind::Static, -1, "Shift (Y):", At(10, 238, 100, 22)},
          {ControlKind::Edit, 1331, "0.00", At(114, 236, 80, 24)},
          {ControlKind::Slider, 1112, "", At(204, 234, 346, 28)},
          {ControlKind::Static, -1, "Rotation:", At(10, 272, 100, 22)},
          {ControlKind::Edit, 1328, "0.0", At(114, 270, 80, 24)},
          {ControlKind::Slider, 1109, "", At(204, 268, 346, 28)},
          {ControlKind::Static, -1, "Scale:", At(10, 306, 100, 22)},
          {ControlKind::Edit, 1329, "1.00", At(114, 304, 80, 24)},
          {ControlKind::Slider, 1110, "", At(204, 302, 346, 28)},
          {ControlKind::Static, -1, "Mode", At(10, 350, 100, 22)},
          {ControlKind::ComboList, 1361, "", At(114, 346, 160, 24)},
          {ControlKind::Static, -1, "Transparency", At(10, 392, 100, 22)},
          {ControlKind::Edit, 1324, "50.0", At(114, 390, 80, 24)},
          {ControlKind::Slider, 1105, "", At(204, 388, 346, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
