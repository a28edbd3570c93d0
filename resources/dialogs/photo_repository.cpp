// Templates 484 and 488: the photometry repository and its rename question.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PhotoRepository() {
  static const DialogTemplate t{
      484,
      "Photometry Repository",
      760,
      470,
      DS_RESIZABLE,
      {
          {ControlKind::Static, 1959, "Folders:", At(10, 10, 200, 20)},
          {ControlKind::ListView, 1544, "", At(10, 32, 310, 320), CS_SINGLESEL},
          {ControlKind::Static, -1, "Folder name:", At(10, 362, 100, 20)},
          {ControlKind::Edit, 1325, "", At(110, 360, 210, 24)},
          {ControlKind::Button, 1958, "Add Folder", At(10, 392, 150, 28)},
          {ControlKind::Button, 1957, "Open in Explorer...", At(170, 392, 150, 28)},
          {ControlKind::Edit, 1180, "", At(330, 8, 420, 24), CS_READONLY},
          {ControlKind::ListView, 1515, "", At(330, 40, 420, 312)},
          {ControlKind::Static, 1517, "Entry name:", At(330, 362, 100, 20)},
          {ControlKind::Edit, 1324, "", At(430, 360, 320, 24)},
          {ControlKind::Button, 1041, "Cancel", At(560, 432, 90, 28)},
          {ControlKind::DefaultButton, 1516, "Load", At(660, 432, 90, 28)},
      },
      486,
  };
  return t;
}

const DialogTemplate& RenamePhotoEntry() {
  static const DialogTemplate t{
      488,
      "Rename Entry",
      360,
      110,
      0,
      {
          {ControlKind::Static, -1, "New name:", At(10, 14, 80, 20)},
          {ControlKind::Edit, 1324, "", At(90, 12, 260, 24)},
          {ControlKind::Button, 1041, "Cancel", At(160, 70, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(260, 70, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
