// The star information window: the position and magnitudes box on the left, the derived values
// on the right and the colour strip below both.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StarInfo() {
  static const DialogTemplate t{
      592,
      "Star Information",
      600,
      420,
      0,
      {
          {ControlKind::RichEdit, 1376, "", At(8, 8, 288, 300),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::RichEdit, 1708, "", At(304, 8, 288, 300),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::Static, 1518, "", At(8, 316, 584, 96)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
