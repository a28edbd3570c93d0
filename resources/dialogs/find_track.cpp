// The fast tracker results' two find questions: a pixel and a sky position, each on an image.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FindTrackXY() {
  static const DialogTemplate t{
      781,
      "Find Track by XY",
      260,
      156,
      0,
      {
          {ControlKind::Static, -1, "Image:", At(14, 14, 50, 22)},
          {ControlKind::Edit, 1324, "", At(70, 12, 110, 24)},
          {ControlKind::Static, -1, "X:", At(14, 46, 50, 22)},
          {ControlKind::Edit, 1179, "", At(70, 44, 110, 24)},
          {ControlKind::Static, -1, "Y:", At(14, 78, 50, 22)},
          {ControlKind::Edit, 1167, "", At(70, 76, 110, 24)},
          {ControlKind::DefaultButton, 1002, "OK", At(60, 118, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(160, 118, 90, 26)},
      },
  };
  return t;
}

const DialogTemplate& FindTrackRaDec() {
  static const DialogTemplate t{
      783,
      "Find Track by RA/Dec",
      440,
      330,
      0,
      {
          {ControlKind::Group, -1, "Image Number", At(10, 8, 420, 56)},
          {ControlKind::Static, -1, "Image:", At(20, 32, 110, 22)},
          {ControlKind::Edit, 1324, "", At(136, 30, 80, 24)},
          {ControlKind::Group, -1, "Coordinates (Sexagesimal format)", At(10, 72, 420, 116)},
          {ControlKind::Static, -1, "RA:", At(20, 100, 40, 22)},
          {ControlKind::Edit, 1139, "", At(64, 98, 50, 24)},
          {ControlKind::Static, -1, "hrs", At(118, 100, 30, 22)},
          {ControlKind::Edit, 1140, "", At(152, 98, 50, 24)},
          {ControlKind::Static, -1, "min", At(206, 100, 30, 22)},
          {ControlKind::Edit, 1141, "", At(240, 98, 80, 24)},
          {ControlKind::Static, -1, "sec", At(324, 100, 30, 22)},
          {ControlKind::Static, -1, "Dec:", At(20, 130, 40, 22)},
          {ControlKind::Edit, 1142, "", At(64, 128, 50, 24)},
          {ControlKind::Static, -1, "deg", At(118, 130, 30, 22)},
          {ControlKind::Edit, 1143, "", At(152, 128, 50, 24)},
          {ControlKind::Static, -1, "min", At(206, 130, 30, 22)},
          {ControlKind::Edit, 1144, "", At(240, 128, 80, 24)},
          {ControlKind::Static, -1, "sec", At(324, 130, 30, 22)},
          {ControlKind::Button, 1003, "OK", At(330, 156, 90, 26)},
          {ControlKind::Group, -1, "Coordinates (Decimal format)", At(10, 196, 420, 90)},
          {ControlKind::Static, -1, "RA:", At(20, 224, 40, 22)},
          {ControlKind::Edit, 1293, "", At(64, 222, 120, 24)},
          {ControlKind::Static, -1, "degrees", At(190, 224, 60, 22)},
          {ControlKind::Static, -1, "Dec:", At(20, 254, 40, 22)},
          {ControlKind::Edit, 1294, "", At(64, 252, 120, 24)},
          {ControlKind::Static, -1, "degrees", At(190, 254, 60, 22)},
          {ControlKind::Button, 1004, "OK", At(330, 252, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(340, 296, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
