// The name under which observations are stored.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObjectName() {
  static const DialogTemplate t{
      645,
      "Object Name",
      460,
      130,
      0,
      {
          {ControlKind::Static, -1,
           "Input a name for the object associated with these observations:", At(10, 10, 440, 22)},
          {ControlKind::Edit, 1324, "", At(10, 40, 440, 24)},
          {ControlKind::DefaultButton, 1002, "OK", At(260, 90, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(360, 90, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
