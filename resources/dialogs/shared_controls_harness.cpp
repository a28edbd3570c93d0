// A window with the controls the shared control classes bind to, used by their tests.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SharedControlsTest() {
  static const DialogTemplate t{
      9010,
      "Shared Controls Test",
      640,
      420,
      0,
      {
          {ControlKind::ListView, 101, "", At(10, 10, 300, 160), CS_SINGLESEL},
          {ControlKind::ListView, 102, "", At(320, 10, 300, 160)},
          {ControlKind::ListView, 103, "", At(10, 180, 300, 100)},
          {ControlKind::RichEdit, 104, "", At(320, 180, 300, 150), CS_MULTILINE},
          {ControlKind::RichEdit, 105, "", At(320, 340, 300, 24)},
          {ControlKind::Edit, 106, "", At(10, 290, 140, 22)},
          {ControlKind::Slider, 107, "", At(10, 320, 300, 24)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
