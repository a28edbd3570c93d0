// Template 497: the period search's range, trials, fit order, unit, threads and amplitude limits,
// its start button and progress, the period adjust buttons, the phase shift slider and a note on
// what the data cannot constrain.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PeriodSearch() {
  static const DialogTemplate t{
      497,
      "Period Search",
      560,
      446,
      0,
      {
          {ControlKind::Static, -1, "Start:", At(10, 14, 90, 20)},
          {ControlKind::Edit, 1119, "", At(104, 10, 100, 24)},
          {ControlKind::Static, -1, "Stop:", At(10, 46, 90, 20)},
          {ControlKind::Edit, 1120, "", At(104, 42, 100, 24)},
          {ControlKind::Static, -1, "Num steps:", At(10, 78, 90, 20)},
          {ControlKind::Edit, 1180, "", At(104, 74, 100, 24)},
          {ControlKind::Static, -1, "Step size:", At(10, 110, 90, 20)},
          {ControlKind::Edit, 1324, "", At(104, 106, 100, 24), CS_READONLY},
          {ControlKind::Static, -1, "Fit order:", At(230, 14, 90, 20)},
          {ControlKind::ComboList, 1361, "", At(324, 10, 90, 24)},
          {ControlKind::Static, -1, "Time unit:", At(230, 46, 90, 20)},
          {ControlKind::ComboList, 1523, "", At(324, 42, 110, 24)},
          {ControlKind::Static, -1, "Threads:", At(230, 78, 90, 20)},
          {ControlKind::ComboList, 1507, "", At(324, 74, 90, 24)},
          {ControlKind::Check, 1867, "Apply amplitude thresholding", At(10, 142, 260, 22)},
          {ControlKind::Static, -1, "Min amplitude:", At(10, 174, 120, 20)},
          {ControlKind::Edit, 1336, "", At(134, 170, 80, 24)},
          {ControlKind::Static, -1, "Max amplitude:", At(230, 174, 120, 20)},
          {ControlKind::Edit, 1337, "", At(354, 170, 80, 24)},
          {ControlKind::DefaultButton, 1526, "Find Period", At(10, 206, 130, 30)},
          {ControlKind::Progress, 1010, "", At(150, 210, 400, 22)},
          {ControlKind::Group, -1, "Adjust Period", At(6, 246, 548, 72)},
          {ControlKind::Button, 1052, "-0.50", At(14, 274, 52, 28)},
          {ControlKind::Button, 1546, "-0.10", At(70, 274, 52, 28)},
          {ControlKind::Button, 1050, "-0.05", At(126, 274, 52, 28)},
          {ControlKind::Button, 1051, "-0.01", At(182, 274, 52, 28)},
          {ControlKind::Edit, 1325, "", At(240, 276, 90, 24)},
          {ControlKind::Button, 1547, "+0.01", At(336, 274, 52, 28)},
          {ControlKind::Button, 1011, "+0.05", At(392, 274, 52, 28)},
          {ControlKind::Button, 1012, "+0.10", At(448, 274, 52, 28)},
          {ControlKind::Button, 1130, "+0.50", At(504, 274, 46, 28)},
          {ControlKind::Group, 1564, "Shift Phase (0.00)", At(6, 326, 548, 70)},
          {ControlKind::Slider, 1105, "", At(14, 352, 532, 34)},
          {ControlKind::Static, 1869, "", At(10, 400, 540, 40)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
