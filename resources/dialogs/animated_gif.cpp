// Recording the image view as an animated GIF: file, duration, quality, progress and Start.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& AnimatedGif() {
  static const DialogTemplate t{
      875,
      "Record Animated GIF",
      430,
      196,
      0,
      {
          {ControlKind::Static, -1, "File Path:", At(10, 12, 80, 22)},
          {ControlKind::Edit, 1132, "", At(95, 10, 235, 24)},
          {ControlKind::Button, 1133, "Browse...", At(340, 9, 80, 26)},
          {ControlKind::Static, -1, "Duration:", At(10, 46, 80, 22)},
          {ControlKind::Edit, 1324, "", At(95, 44, 60, 24)},
          {ControlKind::Static, -1, "seconds", At(162, 46, 80, 22)},
          {ControlKind::Static, -1, "Quality:", At(10, 80, 80, 22)},
          {ControlKind::ComboList, 1831, "", At(95, 78, 120, 24)},
          {ControlKind::Progress, 1010, "", At(10, 116, 410, 18)},
          {ControlKind::Static, 1011, "", At(10, 142, 300, 22)},
          {ControlKind::Button, 1412, "Start", At(340, 160, 80, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
