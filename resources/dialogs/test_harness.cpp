// A window with one control of every kind, used by the window layer's own tests.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TestHarness() {
  static const DialogTemplate t{
      9000,
      "Layer Test",
      400,
      300,
      DS_RESIZABLE,
      {
          {ControlKind::Static, 10, "Label", At(10, 10, 100, 20)},
          {ControlKind::Edit, 11, "", At(120, 10, 100, 22)},
          {ControlKind::Button, 12, "Press", At(230, 10, 80, 26)},
          {ControlKind::Check, 13, "Check", At(10, 40, 100, 20)},
          {ControlKind::Radio, 14, "One", At(10, 70, 80, 20), CS_GROUPSTART},
          {ControlKind::Radio, 15, "Two", At(100, 70, 80, 20)},
          {ControlKind::ComboList, 16, "a|b|c", At(200, 70, 80, 22)},
          {ControlKind::ListView, 17, "", At(10, 100, 300, 110)},
          {ControlKind::Progress, 18, "", At(10, 220, 300, 16)},
          {ControlKind::Slider, 19, "", At(10, 240, 300, 24)},
          {ControlKind::RichEdit, 20, "", At(320, 40, 70, 200), CS_MULTILINE},
          {ControlKind::DefaultButton, 21, "Go", At(230, 268, 80, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
