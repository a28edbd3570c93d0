// The named filters over the navigator's tracks and their criteria.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackFilter() {
  static const DialogTemplate t{
      541,
      "Track Filter",
      600,
      566,
      0,
      {
          {ControlKind::Static, -1, "Label:", At(10, 14, 56, 22)},
          {ControlKind::Edit, 1180, "", At(70, 12, 250, 24)},
          {ControlKind::Button, 1599, "Add New Filter", At(330, 11, 125, 26)},
          {ControlKind::Button, 1604, "Remove Selected", At(465, 11, 125, 26)},
          {ControlKind::ListView, 1600, "", At(10, 46, 580, 150)},
          {ControlKind::Group, 1611, "Add Criteria", At(10, 204, 580, 128)},
          {ControlKind::Static, 1609, "Type:", At(22, 232, 90, 22)},
          {ControlKind::ComboList, 1361, "Exclude|Include", At(116, 230, 130, 26)},
          {ControlKind::Static, 1610, "Attribute:", At(262, 232, 90, 22)},
          {ControlKind::ComboList, 1532, "Speed|PA|X|Y|Confidence", At(356, 230, 130, 26)},
          {ControlKind::Static, 1591, "Min:", At(22, 266, 90, 22)},
          {ControlKind::Edit, 1324, "", At(116, 264, 130, 24)},
          {ControlKind::Static, 1592, "Max:", At(262, 266, 90, 22)},
          {ControlKind::Edit, 1325, "", At(356, 264, 130, 24)},
          {ControlKind::Static, 1593, "Conf. min:", At(22, 298, 90, 22)},
          {ControlKind::ComboList, 1589, "None|Low|Medium|High", At(116, 296, 130, 26)},
          {ControlKind::Static, 1594, "Conf. max:", At(262, 298, 90, 22)},
          {ControlKind::ComboList, 1590, "None|Low|Medium|High", At(356, 296, 130, 26)},
          {ControlKind::Button, 1595, "Add", At(500, 295, 80, 26)},
          {ControlKind::ListView, 1544, "", At(10, 342, 580, 140)},
          {ControlKind::Button, 1050, "Remove Selected", At(10, 490, 140, 26)},
          {ControlKind::Button, 1607, "Apply Selected Filter", At(160, 490, 170, 26)},
          {ControlKind::Button, 1608, "No Filter", At(340, 490, 110, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(400, 530, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(500, 530, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
