// The records of one element file and its comet companion.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& OrbitalElements() {
  static const DialogTemplate t{
      576,
      "Orbital Elements",
      900,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 880, 440)},
      },
      579,
  };
  return t;
}

}  // namespace resources::dialogs
