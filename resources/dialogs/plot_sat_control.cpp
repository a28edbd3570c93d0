// The Satellite Plot - Control window: start, duration, plot type, position and animation.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatControl() {
  static const DialogTemplate t{
      807,
      "Satellite Plot - Control",
      460,
      420,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Group, -1, "Start", At(6, 4, 448, 140)},
          {ControlKind::Radio, 1646, "Now", At(16, 26, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1648, "Manual", At(100, 26, 90, 22)},
          {ControlKind::Check, 1356, "UTC time", At(200, 26, 100, 22)},
          {ControlKind::Static, -1, "Local time offset:", At(16, 56, 130, 22)},
          {ControlKind::Edit, 1180, "", At(150, 54, 50, 24), CS_NUMBER},
          {ControlKind::Static, -1, "hours", At(206, 56, 60, 22)},
          {ControlKind::Edit, 1119, "", At(16, 84, 200, 24)},
          {ControlKind::Button, 1920, "Now", At(222, 84, 60, 24)},
          {ControlKind::Button, 1010, "-1d", At(16, 112, 60, 24)},
          {ControlKind::Button, 1011, "-1hr", At(80, 112, 60, 24)},
          {ControlKind::Button, 1012, "+1hr", At(144, 112, 60, 24)},
          {ControlKind::Button, 1013, "+1d", At(208, 112, 60, 24)},
          {ControlKind::Group, -1, "Duration", At(6, 150, 448, 54)},
          {ControlKind::Radio, 1647, "90 min", At(16, 172, 76, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1649, "12 hrs", At(94, 172, 76, 22)},
          {ControlKind::Radio, 1650, "24 hrs", At(172, 172, 76, 22)},
          {ControlKind::Radio, 1651, "72 hrs", At(250, 172, 76, 22)},
          {ControlKind::Radio, 1465, "1 orbit", At(328, 172, 80, 22)},
          {ControlKind::Static, -1, "Plot type:", At(10, 216, 80, 22)},
          {ControlKind::ComboList, 1831, "", At(94, 214, 200, 24)},
          {ControlKind::Static, -1, "Position:", At(10, 250, 80, 22)},
          {ControlKind::Slider, 1105, "", At(94, 246, 230, 28)},
          {ControlKind::Static, 1937, "+0.00 minutes", At(328, 250, 126, 22)},
          {ControlKind::Static, -1, "Animate:", At(10, 290, 80, 22)},
          {ControlKind::Radio, 1466, "-5x", At(10, 316, 54, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1467, "-2x", At(66, 316, 54, 22)},
          {ControlKind::Radio, 1468, "-1x", At(122, 316, 54, 22)},
          {ControlKind::Radio, 1469, "None", At(178, 316, 64, 22)},
          {ControlKind::Radio, 1470, "1x", At(244, 316, 50, 22)},
          {ControlKind::Radio, 1471, "2x", At(296, 316, 50, 22)},
          {ControlKind::Radio, 1472, "5x", At(348, 316, 50, 22)},
          {ControlKind::Check, 1867, "Now", At(94, 290, 80, 22)},
      },
      809,
  };
  return t;
}

}  // namespace resources::dialogs
