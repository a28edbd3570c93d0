// The observer's ICQ codes and options, with the key lists to choose them from.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CometIcqSettings() {
  static const DialogTemplate t{
      852,
      "Comet ICQ Settings",
      620,
      500,
      0,
      {
          {ControlKind::Static, -1, "Observer:", At(10, 14, 100, 22)},
          {ControlKind::Edit, 1324, "", At(114, 12, 90, 24)},
          {ControlKind::Static, -1,
           "(Format = First three letters of last name; e.g., Kestov = KES)", At(212, 14, 400, 22)},
          {ControlKind::Static, -1, "Method:", At(10, 46, 100, 22)},
          {ControlKind::Edit, 1325, "", At(114, 44, 90, 24)},
          {ControlKind::ComboList, 1831, "", At(212, 44, 398, 26)},
          {ControlKind::Static, -1, "Telescope:", At(10, 78, 100, 22)},
          {ControlKind::Edit, 1326, "", At(114, 76, 90, 24)},
          {ControlKind::ComboList, 1832, "", At(212, 76, 398, 26)},
          {ControlKind::Static, -1, "Camera:", At(10, 110, 100, 22)},
          {ControlKind::Edit, 1327, "", At(114, 108, 90, 24)},
          {ControlKind::ComboList, 1833, "", At(212, 108, 398, 26)},
          {ControlKind::Static, -1, "Chip:", At(10, 142, 100, 22)},
          {ControlKind::Edit, 1328, "", At(114, 140, 90, 24)},
          {ControlKind::ComboList, 1834, "", At(212, 140, 398, 26)},
          {ControlKind::Static, -1, "Calibration:", At(10, 176, 100, 22)},
          {ControlKind::ComboList, 1532, "", At(114, 174, 300, 26)},
          {ControlKind::Button, 1472, "Check for Updated ICQ Definitions...", At(10, 212, 290, 28)},
          {ControlKind::Static, 1971, "", At(310, 216, 300, 22)},
          {ControlKind::Group, -1, "Add to ICQ Line", At(10, 252, 600, 60)},
          {ControlKind::Check, 1911, "Include Location", At(22, 276, 200, 24)},
          {ControlKind::Check, 1912, "Include Comet Altitude", At(240, 276, 240, 24)},
          {ControlKind::Group, -1, "Additional Options", At(10, 320, 600, 110)},
          {ControlKind::Check, 1867, "Auto select \"Method\" based on Star Catalog magnitude band",
           At(22, 344, 580, 24)},
          {ControlKind::Check, 1383, "Include magnitude error in data point list",
           At(22, 370, 340, 24)},
          {ControlKind::Check, 1384, "Include flux value in data point list", At(22, 396, 300, 24)},
          {ControlKind::Check, 1205, "Make these settings unique to current observatory",
           At(10, 440, 420, 24)},
          {ControlKind::Button, 1041, "Cancel", At(420, 466, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(520, 466, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
