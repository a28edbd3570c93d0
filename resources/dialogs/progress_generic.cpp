// The progress bar any engine drives through one window message.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressGeneric() {
  static const DialogTemplate t{
      333,
      "Progress",
      360,
      100,
      0,
      {
          {ControlKind::Progress, 1010, "", At(10, 12, 340, 18)},
          {ControlKind::Static, 1011, "1/100", At(10, 40, 240, 20)},
          {ControlKind::Button, 1396, "Abort", At(265, 64, 85, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
