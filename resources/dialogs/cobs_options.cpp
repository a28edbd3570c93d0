// The COBS submission's endpoint and access token.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CobsOptions() {
  static const DialogTemplate t{
      879,
      "COBS Submission Options",
      520,
      190,
      0,
      {
          {ControlKind::Static, -1, "Submission URL:", At(10, 14, 130, 22)},
          {ControlKind::Edit, 1324, "", At(144, 12, 366, 24)},
          {ControlKind::Group, -1, "Access Token", At(10, 48, 500, 90)},
          {ControlKind::Radio, 1646, "Default", At(22, 72, 100, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1424, "Custom", At(22, 102, 100, 24)},
          {ControlKind::Edit, 1325, "", At(130, 102, 370, 24), CS_PASSWORD},
          {ControlKind::Button, 1490, "Restore Defaults", At(10, 152, 140, 28)},
          {ControlKind::Button, 1041, "Cancel", At(320, 152, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(420, 152, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
