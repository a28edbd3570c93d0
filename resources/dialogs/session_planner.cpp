// Session Planner: the time range and step of an ephemeris, its rows and the follow-up line.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SessionPlanner() {
  static const DialogTemplate t{
      663,
      "Session Planner",
      910,
      560,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1, "Start:", At(10, 12, 50, 22)},
          {ControlKind::Edit, 1119, "", At(64, 10, 160, 24)},
          {ControlKind::Button, 1124, "Now", At(230, 10, 46, 24)},
          {ControlKind::Button, 1143, "-1d", At(280, 10, 40, 24)},
          {ControlKind::Button, 1144, "-1h", At(324, 10, 40, 24)},
          {ControlKind::Button, 1125, "+1h", At(368, 10, 40, 24)},
          {ControlKind::Button, 1145, "+1d", At(412, 10, 40, 24)},
          {ControlKind::Static, -1, "Stop:", At(466, 12, 44, 22)},
          {ControlKind::Edit, 1120, "", At(512, 10, 160, 24)},
          {ControlKind::Button, 1126, "Now", At(678, 10, 46, 24)},
          {ControlKind::Button, 1146, "-1d", At(728, 10, 40, 24)},
          {ControlKind::Button, 1147, "-1h", At(772, 10, 40, 24)},
          {ControlKind::Button, 1127, "+1h", At(816, 10, 40, 24)},
          {ControlKind::Button, 1148, "+1d", At(860, 10, 40, 24)},
          {ControlKind::Static, -1, "Step:", At(10, 46, 50, 22)},
          {ControlKind::ComboList, 1121, "", At(64, 44, 110, 24)},
          {ControlKind::Check, 1122, "UTC", At(190, 46, 70, 22)},
          {ControlKind::Static, -1, "Time zone (hours):", At(270, 46, 140, 22)},
          {ControlKind::Edit, 1123, "", At(414, 44, 60, 24)},
          {ControlKind::Button, 1130, "Export IOD", At(760, 44, 130, 24)},
          {ControlKind::Check, 1131, "Enable Filter", At(10, 80, 120, 22)},
          {ControlKind::Static, 1140, "Moon alt:", At(136, 82, 70, 20)},
          {ControlKind::Edit, 1132, "", At(208, 78, 56, 24)},
          {ControlKind::Edit, 1133, "", At(268, 78, 56, 24)},
          {ControlKind::Static, 1141, "Sun alt:", At(334, 82, 64, 20)},
          {ControlKind::Edit, 1134, "", At(400, 78, 56, 24)},
          {ControlKind::Edit, 1135, "", At(460, 78, 56, 24)},
          {ControlKind::Static, 1142, "Target alt:", At(526, 82, 80, 20)},
          {ControlKind::Edit, 1136, "", At(608, 78, 56, 24)},
          {ControlKind::Edit, 1137, "", At(668, 78, 56, 24)},
          {ControlKind::Button, 1138, "Refresh Filter", At(760, 78, 130, 24)},
          {ControlKind::ListView, 1128, "", At(10, 112, 880, 346)},
          {ControlKind::RichEdit, 1129, "", At(10, 466, 790, 84),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
          {ControlKind::Button, 1139, "Copy", At(810, 466, 80, 24)},
      },
      665,
  };
  return t;
}

}  // namespace resources::dialogs
