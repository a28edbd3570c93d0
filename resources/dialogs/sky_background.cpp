// How aperture measurements take the sky from their annulus.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SkyBackground() {
  static const DialogTemplate t{
      678,
      "Sky Background",
      540,
      262,
      0,
      {
          {ControlKind::Check, 1336, "Exclude samples having a value of zero", At(14, 12, 510, 22)},
          {ControlKind::Check, 1204, "Divide sky annulus into quadrants", At(14, 42, 510, 22)},
          {ControlKind::Radio, 1646, "Select quadrant having the lowest average sample value",
           At(38, 70, 490, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Select quadrant having the 2nd lowest average sample value",
           At(38, 96, 490, 22)},
          {ControlKind::Check, 1205, "Remove outlier samples", At(14, 128, 510, 22)},
          {ControlKind::Radio, 1150, "Sky background uses median value of samples",
           At(14, 160, 510, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1466, "Sky background uses mean value of samples",
           At(14, 186, 510, 22)},
          {ControlKind::Button, 1490, "Restore Defaults", At(14, 224, 140, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(426, 224, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
