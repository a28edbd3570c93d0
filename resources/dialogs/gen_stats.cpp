// Generate Discovery Statistics: the object list whose observations are downloaded and the
// folder of observation files the orbit program summarises.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& GenStats() {
  static const DialogTemplate t{
      345,
      "Generate Discovery Statistics",
      560,
      150,
      0,
      {
          {ControlKind::Static, -1, "Object list:", At(10, 14, 110, 20)},
          {ControlKind::Edit, 1324, "", At(126, 10, 300, 24)},
          {ControlKind::Button, 1133, "Browse...", At(432, 9, 110, 26)},
          {ControlKind::Static, -1, "Observations:", At(10, 50, 110, 20)},
          {ControlKind::Edit, 1180, "", At(126, 46, 300, 24)},
          {ControlKind::Button, 1135, "Browse...", At(432, 45, 110, 26)},
          {ControlKind::Button, 1049, "Download...", At(126, 100, 140, 28)},
          {ControlKind::Button, 1022, "Process...", At(286, 100, 140, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
