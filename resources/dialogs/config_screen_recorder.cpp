// The path of an outside screen-recording program that the image viewer can launch.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConfigScreenRecorder() {
  static const DialogTemplate t{
      639,
      "Configure Screen Recorder",
      480,
      110,
      0,
      {
          {ControlKind::Static, -1, "Path to screen recorder:", At(10, 10, 460, 22)},
          {ControlKind::Edit, 1132, "", At(10, 36, 370, 24)},
          {ControlKind::Button, 1133, "Browse...", At(388, 35, 82, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(298, 74, 82, 28)},
          {ControlKind::Button, 1041, "Cancel", At(388, 74, 82, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
