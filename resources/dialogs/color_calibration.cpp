// The viewer's colour composite adjustments: top-end balance, multipliers and offsets.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ColorCalibration() {
  static const DialogTemplate t{
      768,
      "Color Calibration",
      520,
      460,
      0,
      {
          {ControlKind::Check, 1867, "Top-end balance:", At(10, 10, 200, 22)},
          {ControlKind::Static, -1, "T", At(20, 40, 20, 22)},
          {ControlKind::Slider, 1105, "", At(44, 38, 380, 26)},
          {ControlKind::Static, 1898, "0.000", At(432, 40, 76, 22)},
          {ControlKind::Static, -1, "R", At(20, 70, 20, 22)},
          {ControlKind::Slider, 1106, "", At(44, 68, 380, 26)},
          {ControlKind::Static, 1899, "0.000", At(432, 70, 76, 22)},
          {ControlKind::Static, -1, "G", At(20, 100, 20, 22)},
          {ControlKind::Slider, 1107, "", At(44, 98, 380, 26)},
          {ControlKind::Static, 1900, "0.000", At(432, 100, 76, 22)},
          {ControlKind::Static, -1, "B", At(20, 130, 20, 22)},
          {ControlKind::Slider, 1108, "", At(44, 128, 380, 26)},
          {ControlKind::Static, 1901, "0.000", At(432, 130, 76, 22)},
          {ControlKind::Check, 1205, "Multiply:", At(10, 164, 200, 22)},
          {ControlKind::Static, -1, "R", At(20, 194, 20, 22)},
          {ControlKind::Slider, 1113, "", At(44, 192, 380, 26)},
          {ControlKind::Static, 1906, "1.000", At(432, 194, 76, 22)},
          {ControlKind::Static, -1, "G", At(20, 224, 20, 22)},
          {ControlKind::Slider, 1114, "", At(44, 222, 380, 26)},
          {ControlKind::Static, 1907, "1.000", At(432, 224, 76, 22)},
          {ControlKind::Static, -1, "B", At(20, 254, 20, 22)},
          {ControlKind::Slider, 1115, "", At(44, 252, 380, 26)},
          {ControlKind::Static, 1908, "1.000", At(432, 254, 76, 22)},
          {ControlKind::Check, 1902, "Add:", At(10, 288, 200, 22)},
          {ControlKind::Static, -1, "R", At(20, 318, 20, 22)},
          {ControlKind::Slider, 1110, "", At(44, 316, 380, 26)},
          {ControlKind::Static, 1903, "0.000", At(432, 318, 76, 22)},
          {ControlKind::Static, -1, "G", At(20, 348, 20, 22)},
          {ControlKind::Slider, 1111, "", At(44, 346, 380, 26)},
          {ControlKind::Static, 1904, "0.000", At(432, 348, 76, 22)},
          {ControlKind::Static, -1, "B", At(20, 378, 20, 22)},
          {ControlKind::Slider, 1112, "", At(44, 376, 380, 26)},
          {ControlKind::Static, 1905, "0.000", At(432, 378, 76, 22)},
          {ControlKind::Button, 1310, "Reset All", At(10, 418, 100, 28)},
          {ControlKind::Button, 1042, "Save 1", At(150, 418, 80, 28)},
          {ControlKind::Button, 1490, "Load 1", At(236, 418, 80, 28)},
          {ControlKind::Button, 1909, "Save 2", At(336, 418, 80, 28)},
          {ControlKind::Button, 1491, "Load 2", At(422, 418, 80, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
