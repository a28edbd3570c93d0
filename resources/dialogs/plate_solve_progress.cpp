// The plate-solve log.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlateSolveProgress() {
  static const DialogTemplate t{
      191,
      "Plate Solve Progress",
      560,
      320,
      DS_RESIZABLE,
      {
          {ControlKind::RichEdit, 1173, "", At(6, 6, 548, 308),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
