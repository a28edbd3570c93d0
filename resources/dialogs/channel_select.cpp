// The viewer's colour channels: stored L, R, G and B images, the composite weights and the
// channel shown.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ChannelSelect() {
  static const DialogTemplate t{
      764,
      "Channel Selector",
      420,
      420,
      0,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 400, 180)},
          {ControlKind::Static, -1, "L:", At(10, 202, 24, 22)},
          {ControlKind::Slider, 1105, "", At(38, 200, 300, 26)},
          {ControlKind::Static, 1894, "1.000", At(346, 202, 64, 22)},
          {ControlKind::Static, -1, "R:", At(10, 234, 24, 22)},
          {ControlKind::Slider, 1108, "", At(38, 232, 300, 26)},
          {ControlKind::Static, 1895, "1.000", At(346, 234, 64, 22)},
          {ControlKind::Static, -1, "G:", At(10, 266, 24, 22)},
          {ControlKind::Slider, 1106, "", At(38, 264, 300, 26)},
          {ControlKind::Static, 1896, "1.000", At(346, 266, 64, 22)},
          {ControlKind::Static, -1, "B:", At(10, 298, 24, 22)},
          {ControlKind::Slider, 1107, "", At(38, 296, 300, 26)},
          {ControlKind::Static, 1897, "1.000", At(346, 298, 64, 22)},
          {ControlKind::Check, 1867, "Auto white balance", At(10, 330, 200, 22)},
          {ControlKind::Button, 1434, "Apply Current Image", At(10, 380, 160, 28)},
          {ControlKind::Button, 1049, "Reset", At(180, 380, 90, 28)},
          {ControlKind::Button, 1892, "Make Active Channel", At(280, 380, 130, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
