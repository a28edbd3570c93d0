// Progress of the residual downloads and quality analysis.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressResiduals() {
  static const DialogTemplate t{
      311,
      "Computing Residuals...",
      400,
      100,
      0,
      {
          {ControlKind::Progress, 1374, "", At(10, 12, 380, 18)},
          {ControlKind::Static, 1011, "Progress", At(10, 40, 380, 20)},
          {ControlKind::Button, 1041, "Cancel", At(305, 64, 85, 26)},
          {ControlKind::Static, 1375, "Aborting... please wait.", At(10, 68, 280, 20), CS_HIDDEN},
      },
  };
  return t;
}

}  // namespace resources::dialogs
