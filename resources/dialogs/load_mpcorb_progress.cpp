// The known-object database load, and the position computation that reuses the window.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LoadMpcorbProgress() {
  static const DialogTemplate t{
      163,
      "Loading MPCORB Database...",
      420,
      120,
      0,
      {
          {ControlKind::Progress, 1134, "", At(10, 12, 400, 22)},
          {ControlKind::Static, 1135, "", At(10, 44, 400, 20)},
          {ControlKind::Button, 1041, "Cancel", At(320, 84, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
