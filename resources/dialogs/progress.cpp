// The shared progress log.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Progress() {
  static const DialogTemplate t{
      236,
      "Progress...",
      520,
      300,
      DS_RESIZABLE,
      {
          {ControlKind::RichEdit, 1173, "", At(6, 6, 508, 288),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
