// The Orbit Computation window: the orbit box, the selection box and the residual list.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FindOrbOnlineResult() {
  static const DialogTemplate t{
      754,
      "Orbit Computation",
      640,
      620,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1808, "", At(6, 6, 628, 230), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::RichEdit, 1873, "", At(6, 242, 628, 120), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::ListView, 1145, "", At(6, 368, 628, 246)},
      },
      756,
  };
  return t;
}

}  // namespace resources::dialogs
