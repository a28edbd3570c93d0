// The text form of observations: MPC 80-column or ADES lines as plain text.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ExistingObservations() {
  static const DialogTemplate t{
      271,
      "Text Form -- Observations",
      760,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1311, "", At(8, 8, 744, 404), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Check, 1867, "Auto truncate for orbit computation (faster results)",
           At(8, 424, 420, 24)},
          {ControlKind::Button, 1312, "Compute Orbit", At(632, 422, 120, 28)},
      },
      407,
  };
  return t;
}

}  // namespace resources::dialogs
