// The viewer's two centring questions: a sky position and an image pixel.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CustomObject() {
  static const DialogTemplate t{
      167,
      "Input Coordinates",
      440,
      268,
      0,
      {
          {ControlKind::Group, -1, "Coordinates (Sexagesimal format)", At(10, 8, 420, 116)},
          {ControlKind::Static, -1, "RA (h m s):", At(20, 36, 110, 22)},
          {ControlKind::Edit, 1139, "", At(136, 34, 60, 24)},
          {ControlKind::Edit, 1140, "", At(202, 34, 60, 24)},
          {ControlKind::Edit, 1141, "", At(268, 34, 80, 24)},
          {ControlKind::Static, -1, "Dec (d m s):", At(20, 66, 110, 22)},
          {ControlKind::Edit, 1142, "", At(136, 64, 60, 24)},
          {ControlKind::Edit, 1143, "", At(202, 64, 60, 24)},
          {ControlKind::Edit, 1144, "", At(268, 64, 80, 24)},
          {ControlKind::DefaultButton, 1002, "OK", At(330, 92, 90, 26)},
          {ControlKind::Group, -1, "Coordinates (Decimal format)", At(10, 132, 420, 90)},
          {ControlKind::Static, -1, "RA (degrees):", At(20, 160, 110, 22)},
          {ControlKind::Edit, 1293, "", At(136, 158, 120, 24)},
          {ControlKind::Static, -1, "Dec (degrees):", At(20, 190, 110, 22)},
          {ControlKind::Edit, 1294, "", At(136, 188, 120, 24)},
          {ControlKind::Button, 1003, "OK", At(330, 188, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(340, 232, 90, 26)},
      },
  };
  return t;
}

const DialogTemplate& CustomObjectPixel() {
  static const DialogTemplate t{
      195,
      "Location",
      260,
      124,
      0,
      {
          {ControlKind::Static, -1, "X:", At(14, 14, 30, 22)},
          {ControlKind::Edit, 1179, "", At(50, 12, 110, 24)},
          {ControlKind::Static, -1, "Y:", At(14, 46, 30, 22)},
          {ControlKind::Edit, 1167, "", At(50, 44, 110, 24)},
          {ControlKind::DefaultButton, 1002, "OK", At(60, 88, 90, 26)},
          {ControlKind::Button, 1049, "Cancel", At(160, 88, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
