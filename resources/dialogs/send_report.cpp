// Send Report to Minor Planet Center: the log, the acknowledgement fields, the target type and
// the mode.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SendReport() {
  static const DialogTemplate t{
      655,
      "Send Report to Minor Planet Center",
      620,
      420,
      0,
      {
          {ControlKind::RichEdit, 1786, "", At(10, 10, 600, 250)},
          {ControlKind::Static, -1, "Ack. email address:", At(10, 272, 150, 20)},
          {ControlKind::Edit, 1324, "", At(170, 270, 440, 24)},
          {ControlKind::Static, -1, "Ack. message:", At(10, 304, 150, 20)},
          {ControlKind::Edit, 1325, "", At(170, 302, 440, 24)},
          {ControlKind::Static, -1, "Target type:", At(10, 340, 150, 20)},
          {ControlKind::ComboList, 1787, "", At(170, 336, 250, 24)},
          {ControlKind::Static, -1, "Mode:", At(10, 376, 150, 20)},
          {ControlKind::ComboList, 1361, "", At(170, 372, 120, 24)},
          {ControlKind::DefaultButton, 1788, "Send", At(520, 380, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
