// Template 894: the default date format and label parts of the lightcurve legend.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LegendOptions() {
  static const DialogTemplate t{
      894,
      "Legend Options",
      460,
      210,
      0,
      {
          {ControlKind::Group, -1, "Default Legend Style", At(6, 4, 448, 60)},
          {ControlKind::ComboList, 1831, "", At(14, 28, 432, 24)},
          {ControlKind::Check, 1867, "Include set number at beginning of label",
           At(10, 76, 440, 22)},
          {ControlKind::Check, 1868, "Include \"UT\" at end of label", At(10, 104, 440, 22)},
          {ControlKind::Button, 1478, "Revert Changes", At(10, 166, 130, 30)},
          {ControlKind::Button, 1041, "Cancel", At(258, 166, 90, 30)},
          {ControlKind::DefaultButton, 1002, "OK", At(358, 166, 90, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
