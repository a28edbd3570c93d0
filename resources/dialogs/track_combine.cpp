// The Track - Combine window: the 256 x 256 close-up on the left, its sliders, stack choices and
// the label buttons on the right.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackCombine() {
  static const DialogTemplate t{
      136,
      "Track - Combine",
      512,
      300,
      0,
      {
          {ControlKind::Group, 1052, "Zoom Factor", At(266, 4, 206, 48)},
          {ControlKind::Slider, 1050, "", At(274, 22, 190, 24)},
          {ControlKind::Group, 1389, "Contrast", At(266, 56, 206, 48)},
          {ControlKind::Slider, 1386, "", At(274, 74, 190, 24)},
          {ControlKind::Group, 1388, "Intensity", At(266, 108, 206, 48)},
          {ControlKind::Slider, 1387, "", At(274, 126, 190, 24)},
          {ControlKind::Radio, 1080, "Median", At(266, 162, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1081, "Average", At(346, 162, 80, 22)},
          {ControlKind::Radio, 1082, "Maximum", At(426, 162, 84, 22)},
          {ControlKind::Radio, 1083, "Zero", At(266, 186, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1084, "Tracked", At(346, 186, 80, 22)},
          {ControlKind::Button, 1586, "True: Important", At(266, 214, 114, 26)},
          {ControlKind::Button, 1585, "True: Normal", At(382, 214, 114, 26)},
          {ControlKind::Button, 1583, "False: Important", At(266, 242, 114, 26)},
          {ControlKind::Button, 1584, "False: Normal", At(382, 242, 114, 26)},
          {ControlKind::Button, 1130, "Skip", At(382, 270, 114, 26)},
          {ControlKind::Check, 1356, "Delete invalid", At(4, 278, 120, 20), CS_HIDDEN},
          {ControlKind::Button, 1009, "TEST", At(130, 276, 60, 22), CS_HIDDEN},
      },
  };
  return t;
}

}  // namespace resources::dialogs
