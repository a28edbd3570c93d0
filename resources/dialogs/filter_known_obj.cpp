// Filter Known Objects: the ranges the Known Objects window applies to its list.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FilterKnownObj() {
  static const DialogTemplate t{
      605,
      "Filter Known Objects",
      470,
      260,
      0,
      {
          {ControlKind::Check, 1204, "Magnitude", At(10, 14, 120, 22)},
          {ControlKind::Static, 1340, "From:", At(140, 16, 50, 20)},
          {ControlKind::Edit, 1324, "", At(190, 12, 90, 24)},
          {ControlKind::Static, 1341, "to:", At(300, 16, 30, 20)},
          {ControlKind::Edit, 1325, "", At(340, 12, 90, 24)},
          {ControlKind::Check, 1208, "Distance...", At(10, 46, 120, 22)},
          {ControlKind::Static, 1342, "From:", At(140, 48, 50, 20)},
          {ControlKind::Edit, 1330, "", At(190, 44, 90, 24)},
          {ControlKind::Static, 1343, "to:", At(300, 48, 30, 20)},
          {ControlKind::Edit, 1331, "", At(340, 44, 90, 24)},
          {ControlKind::Check, 1205, "Speed......", At(10, 78, 120, 22)},
          {ControlKind::Static, 1344, "From:", At(140, 80, 50, 20)},
          {ControlKind::Edit, 1326, "", At(190, 76, 90, 24)},
          {ControlKind::Static, 1345, "to:", At(300, 80, 30, 20)},
          {ControlKind::Edit, 1327, "", At(340, 76, 90, 24)},
          {ControlKind::Check, 1207, "PA..........", At(10, 110, 120, 22)},
          {ControlKind::Static, 1346, "From:", At(140, 112, 50, 20)},
          {ControlKind::Edit, 1328, "", At(190, 108, 90, 24)},
          {ControlKind::Static, 1347, "to:", At(300, 112, 30, 20)},
          {ControlKind::Edit, 1329, "", At(340, 108, 90, 24)},
          {ControlKind::Check, 1356, "Exclude comets from filter", At(10, 146, 300, 22)},
          {ControlKind::Check, 1867, "Make these settings unique to the current observatory",
           At(10, 178, 450, 22)},
          {ControlKind::Button, 1472, "Update", At(270, 224, 90, 26)},
          {ControlKind::Button, 1041, "Close", At(370, 224, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
