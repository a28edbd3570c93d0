// A worker node's log file.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LogFile() {
  static const DialogTemplate t{
      234,
      "Log File",
      640,
      420,
      DS_RESIZABLE,
      {
          {ControlKind::RichEdit, 1255, "", At(6, 6, 628, 408),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
