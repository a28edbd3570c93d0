// The drizzle run: reference, method, output grouping and scale.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& DrizzleImages() {
  static const DialogTemplate t{
      770,
      "Drizzle Images",
      440,
      278,
      0,
      {
          {ControlKind::Static, -1, "This module performs alignment and stacking simultaneously.",
           At(10, 12, 420, 22)},
          {ControlKind::Static, -1, "Requirements: Each image must be plate solved.",
           At(10, 38, 420, 22)},
          {ControlKind::Static, -1, "Reference:", At(10, 80, 120, 22)},
          {ControlKind::ComboList, 1831, "", At(140, 78, 160, 24)},
          {ControlKind::Static, -1, "Method:", At(10, 112, 120, 22)},
          {ControlKind::ComboList, 1834, "", At(140, 110, 160, 24)},
          {ControlKind::Static, -1, "Output:", At(10, 144, 120, 22)},
          {ControlKind::ComboList, 1361, "", At(140, 142, 160, 24)},
          {ControlKind::Static, -1, "Scale:", At(10, 176, 120, 22)},
          {ControlKind::ComboList, 1833, "", At(140, 174, 160, 24)},
          {ControlKind::Button, 1041, "Cancel", At(240, 236, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(340, 236, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
