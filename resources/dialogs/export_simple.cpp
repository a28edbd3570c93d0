// Template 680: the date, magnitude and error export of the photometry sets.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ExportSimple() {
  static const DialogTemplate t{
      680,
      "Export Photometry Data",
      440,
      330,
      0,
      {
          {ControlKind::Group, -1, "Delimiter", At(10, 8, 420, 56)},
          {ControlKind::Radio, 1646, "Tab", At(24, 30, 100, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Space", At(150, 30, 100, 22)},
          {ControlKind::Radio, 1648, "Comma", At(276, 30, 100, 22)},
          {ControlKind::Group, -1, "Date", At(10, 72, 420, 110)},
          {ControlKind::Radio, 1465, "Geocentric Julian Date (JD)", At(24, 94, 390, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1467, "Heliocentric Julian Date (HJD)", At(24, 120, 390, 22)},
          {ControlKind::Radio, 1651, "Unix timestamp (seconds since 1970)", At(24, 146, 390, 22)},
          {ControlKind::Check, 1356, "Apply offsets to exported magnitude values",
           At(14, 196, 416, 22)},
          {ControlKind::Check, 1911, "Use normalized magnitude (light-time corrected)",
           At(14, 224, 416, 22)},
          {ControlKind::Button, 1041, "Cancel", At(240, 290, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(340, 290, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
