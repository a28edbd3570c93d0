// The magnitude offset of the selected photometry sets: a slider from -5 to +5 and its value.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PhotoMagOffset() {
  static const DialogTemplate t{
      482,
      "Apply Magnitude Offset",
      420,
      110,
      0,
      {
          {ControlKind::Static, -1, "Offset:", At(10, 12, 60, 26)},
          {ControlKind::Edit, 1324, "", At(76, 10, 90, 26)},
          {ControlKind::Slider, 1223, "", At(10, 44, 400, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(315, 76, 95, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
