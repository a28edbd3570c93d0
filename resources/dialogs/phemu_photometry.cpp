// The mutual-event photometry window: target, reference, the target's sky region, the search
// radius and the batches of the folder's files.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PhemuPhotometry() {
  static const DialogTemplate t{
      896,
      "PHEMU Photometry",
      520,
      420,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Static, -1, "Target:", At(10, 12, 100, 24)},
          {ControlKind::Button, 1976, "[ Not Set ]", At(114, 10, 120, 26), CS_DISABLED},
          {ControlKind::Button, 1010, "Apply from Image Viewer", At(240, 10, 210, 26)},
          {ControlKind::Static, -1, "Reference:", At(10, 44, 100, 24)},
          {ControlKind::Button, 1011, "[ Not Set ]", At(114, 42, 120, 26), CS_DISABLED},
          {ControlKind::Button, 1012, "Apply from Image Viewer", At(240, 42, 210, 26)},
          {ControlKind::Group, -1, "Target Sky Background", At(10, 78, 500, 140)},
          {ControlKind::Static, -1, "(1) Click inside Image Viewer", At(22, 100, 300, 22)},
          {ControlKind::Static, -1, "(2) Hold down Shift key", At(22, 124, 300, 22)},
          {ControlKind::Static, -1, "(3) Draw rectangle to define region", At(22, 148, 300, 22)},
          {ControlKind::Static, -1, "Sky background:", At(22, 180, 130, 24)},
          {ControlKind::Edit, 1324, "Not Set", At(156, 178, 100, 26), CS_READONLY},
          {ControlKind::Button, 1977, "Update from drawn region", At(264, 178, 230, 26)},
          {ControlKind::Static, -1, "Search radius:", At(10, 232, 130, 24)},
          {ControlKind::Edit, 1325, "", At(144, 230, 70, 26)},
          {ControlKind::Static, -1, "pixels", At(220, 232, 60, 24)},
          {ControlKind::Check, 1867, "Process all FITS files in directory", At(10, 266, 400, 24)},
          {ControlKind::Static, -1, "Max batch size:", At(10, 298, 130, 24)},
          {ControlKind::Edit, 1180, "", At(144, 296, 70, 26)},
          {ControlKind::Static, -1, "GB", At(220, 298, 40, 24)},
          {ControlKind::Button, 1050, "Update Apertures...", At(10, 340, 180, 28)},
          {ControlKind::Button, 1131, "Export CSV...", At(200, 340, 140, 28)},
          {ControlKind::DefaultButton, 1775, "Generate Measurements", At(300, 380, 210, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
