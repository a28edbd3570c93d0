// Known Object Database: the element files, the matching thresholds, the update schedule, the
// downloads and the log.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LoadMpcorb() {
  static const DialogTemplate t{
      161,
      "Known Object Database",
      640,
      640,
      0,
      {
          {ControlKind::Static, -1, "Custom element file (MPCORB format):", At(10, 12, 300, 20)},
          {ControlKind::Edit, 1136, "", At(10, 36, 520, 24)},
          {ControlKind::Button, 1133, "Browse...", At(540, 35, 90, 26)},
          {ControlKind::Group, -1, "Matching", At(10, 70, 620, 214)},
          {ControlKind::Static, -1, "Search margin (degrees):", At(20, 96, 250, 20)},
          {ControlKind::Edit, 1326, "", At(280, 94, 90, 24)},
          {ControlKind::Static, -1, "Match distance (arcminutes):", At(20, 126, 250, 20)},
          {ControlKind::Edit, 1324, "", At(280, 124, 90, 24)},
          {ControlKind::Static, -1, "Match speed (arcseconds per minute):", At(20, 156, 250, 20)},
          {ControlKind::Edit, 1180, "", At(280, 154, 90, 24)},
          {ControlKind::Static, -1, "Match position angle (degrees):", At(20, 186, 250, 20)},
          {ControlKind::Edit, 1325, "", At(280, 184, 90, 24)},
          {ControlKind::Check, 1356,
           "Use larger search window for comets (improves matching, but also slower)",
           At(20, 216, 600, 22)},
          {ControlKind::Check, 1204, "Compute precise position of objects (recommended)",
           At(20, 246, 390, 22)},
          {ControlKind::Static, 1683, "Find_Orb instances:", At(420, 248, 130, 20)},
          {ControlKind::ComboList, 1361, "", At(560, 244, 60, 24)},
          {ControlKind::Group, -1, "Element Files", At(10, 294, 620, 118)},
          {ControlKind::Static, -1, "Last asteroid download:", At(20, 320, 200, 20)},
          {ControlKind::Static, 1673, "", At(230, 320, 220, 20)},
          {ControlKind::Static, -1, "Last comet download:", At(20, 346, 200, 20)},
          {ControlKind::Static, 1674, "", At(230, 346, 220, 20)},
          {ControlKind::Static, -1, "Automatic update:", At(20, 378, 140, 20)},
          {ControlKind::ComboList, 1831, "", At(170, 374, 120, 24)},
          {ControlKind::Button, 1663, "Download Asteroid Elements", At(20, 430, 200, 26)},
          {ControlKind::Button, 1664, "Download Comet Elements", At(230, 430, 200, 26)},
          {ControlKind::Button, 1130, "Verify Database", At(440, 430, 190, 26)},
          {ControlKind::RichEdit, 1376, "", At(10, 466, 620, 130),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::DefaultButton, 1002, "OK", At(440, 606, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(540, 606, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
