// The aperture editor: which member, its shape, the five sizes with their sliders, the copies.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

ControlTemplate Row(ControlKind kind, int id, const char* text, int y, int x = 10, int w = 150) {
  return {kind, id, text, At(x, y, w, 22)};
}

}  // namespace

const DialogTemplate& ApertureSettingsEditor() {
  static const DialogTemplate t{
      515,
      "Aperture Settings",
      470,
      404,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Radio, 1465, "Target", At(10, 10, 110, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1466, "Comp Stars", At(130, 10, 130, 22)},
          {ControlKind::Check, 1204, "Force comp stars to use same aperture as target",
           At(10, 38, 450, 22)},
          {ControlKind::Radio, 1646, "Circle", At(10, 70, 110, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Ellipse", At(130, 70, 110, 22)},
          {ControlKind::Radio, 1648, "Rectangle", At(250, 70, 120, 22)},
          {ControlKind::Check, 1867, "Large Aperture Mode", At(10, 98, 250, 22)},
          Row(ControlKind::Static, -1, "Radius 1:", 134),
          Row(ControlKind::Edit, 1324, "", 132, 165, 90),
          {ControlKind::Slider, 1105, "", At(265, 130, 195, 28)},
          Row(ControlKind::Static, 1721, "Radius 2:", 168),
          Row(ControlKind::Edit, 1327, "", 166, 165, 90),
          {ControlKind::Slider, 1108, "", At(265, 164, 195, 28)},
          Row(ControlKind::Static, 1722, "Rotation (degrees):", 202),
          Row(ControlKind::Edit, 1328, "", 200, 165, 90),
          {ControlKind::Slider, 1109, "", At(265, 198, 195, 28)},
          Row(ControlKind::Static, -1, "Dead zone:", 236),
          Row(ControlKind::Edit, 1325, "", 234, 165, 90),
          {ControlKind::Slider, 1106, "", At(265, 232, 195, 28)},
          Row(ControlKind::Static, -1, "Sky annulus:", 270),
          Row(ControlKind::Edit, 1326, "", 268, 165, 90),
          {ControlKind::Slider, 1107, "", At(265, 266, 195, 28)},
          {ControlKind::Button, 1130, "Defaults", At(10, 310, 110, 26)},
          {ControlKind::Button, 1723, "Copy Target to Comp Star", At(130, 310, 210, 26)},
          {ControlKind::Button, 1010, "Copy Comp Star to Target", At(130, 342, 210, 26)},
          {ControlKind::Button, 1041, "Close", At(360, 366, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
