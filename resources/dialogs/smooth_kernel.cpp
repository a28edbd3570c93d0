// The pseudo-flat smoothing preview of the viewer's current frame.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SmoothKernel() {
  static const DialogTemplate t{
      400,
      "Calibration Kernel",
      330,
      200,
      0,
      {
          {ControlKind::Static, -1, "Window length:", At(10, 14, 180, 22)},
          {ControlKind::Edit, 1324, "", At(200, 12, 110, 24), CS_NUMBER},
          {ControlKind::Static, -1, "Passes:", At(10, 46, 180, 22)},
          {ControlKind::Edit, 1238, "", At(200, 44, 110, 24), CS_NUMBER},
          {ControlKind::Static, -1, "Order statistic (%):", At(10, 78, 180, 22)},
          {ControlKind::Edit, 1239, "", At(200, 76, 110, 24), CS_NUMBER},
          {ControlKind::Check, 1357, "Preview pseudo flat", At(10, 112, 300, 22)},
          {ControlKind::DefaultButton, 1434, "Update", At(210, 156, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
