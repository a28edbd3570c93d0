// Progress of comparing tracks with the orbit database.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressCompare() {
  static const DialogTemplate t{
      165,
      "In Progress",
      400,
      100,
      0,
      {
          {ControlKind::Progress, 1137, "", At(10, 12, 380, 18)},
          {ControlKind::Static, 1011, "", At(10, 40, 380, 20)},
          {ControlKind::Button, 1041, "Cancel", At(305, 64, 85, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
