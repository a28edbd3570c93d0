// A typed or preset kernel applied to the viewer's current frame.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Convolve() {
  static const DialogTemplate t{
      425,
      "Convolve",
      460,
      330,
      0,
      {
          {ControlKind::Static, -1, "Preset:", At(10, 12, 70, 22)},
          {ControlKind::ComboList, 1361, "", At(84, 10, 250, 24)},
          {ControlKind::RichEdit, 1376, "", At(10, 44, 440, 232), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::DefaultButton, 1472, "Update", At(350, 288, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
