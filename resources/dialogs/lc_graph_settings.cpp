// Template 495: the lightcurve's label, shown parts, font and symbol sizes, colours, grid lines
// and fixed magnitude, time and phase scales.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LcGraphSettings() {
  static const DialogTemplate t{
      495,
      "Graph Settings",
      640,
      470,
      0,
      {
          {ControlKind::Group, -1, "Label", At(6, 4, 628, 110)},
          {ControlKind::Radio, 1646, "Use object label from photometry set", At(14, 26, 400, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Use custom object label", At(14, 52, 240, 22)},
          {ControlKind::Edit, 1324, "", At(260, 50, 366, 24)},
          {ControlKind::Check, 1911, "Include plot type", At(14, 82, 240, 22)},
          {ControlKind::Group, -1, "Show", At(6, 120, 200, 164)},
          {ControlKind::Check, 1204, "Title", At(14, 142, 180, 22)},
          {ControlKind::Check, 1205, "Axis labels", At(14, 168, 180, 22)},
          {ControlKind::Check, 1206, "Tick mark labels", At(14, 194, 180, 22)},
          {ControlKind::Check, 1208, "Notes", At(14, 220, 180, 22)},
          {ControlKind::Check, 1356, "Legend", At(14, 246, 180, 22)},
          {ControlKind::Group, -1, "Font sizes", At(214, 120, 200, 164)},
          {ControlKind::Static, -1, "Title:", At(222, 144, 100, 20)},
          {ControlKind::ComboList, 1365, "", At(326, 140, 80, 24)},
          {ControlKind::Static, -1, "Axis labels:", At(222, 172, 100, 20)},
          {ControlKind::ComboList, 1363, "", At(326, 168, 80, 24)},
          {ControlKind::Static, -1, "Mark labels:", At(222, 200, 100, 20)},
          {ControlKind::ComboList, 1362, "", At(326, 196, 80, 24)},
          {ControlKind::Static, -1, "Legend:", At(222, 228, 100, 20)},
          {ControlKind::ComboList, 1542, "", At(326, 224, 80, 24)},
          {ControlKind::Static, -1, "Notes:", At(222, 256, 100, 20)},
          {ControlKind::ComboList, 1364, "", At(326, 252, 80, 24)},
          {ControlKind::Group, -1, "Symbols", At(422, 120, 212, 164)},
          {ControlKind::Static, -1, "Plots:", At(430, 144, 80, 20)},
          {ControlKind::ComboList, 1361, "", At(514, 140, 80, 24)},
          {ControlKind::Static, -1, "Curve:", At(430, 172, 80, 20)},
          {ControlKind::ComboList, 1366, "", At(514, 168, 80, 24)},
          {ControlKind::Static, -1, "Period:", At(430, 200, 80, 20)},
          {ControlKind::ComboList, 1367, "", At(514, 196, 80, 24)},
          {ControlKind::Static, -1, "Curve Color", At(430, 228, 80, 20)},
          {ControlKind::ComboList, 1532, "", At(514, 224, 112, 24)},
          {ControlKind::Static, -1, "Horizontal Lines", At(430, 256, 110, 20)},
          {ControlKind::ComboList, 1831, "", At(544, 252, 82, 24)},
          {ControlKind::Group, -1, "Magnitude scale", At(6, 290, 310, 96)},
          {ControlKind::Check, 1867, "Fixed range:", At(14, 314, 140, 22)},
          {ControlKind::Edit, 1180, "", At(160, 312, 90, 24)},
          {ControlKind::Check, 1868, "Fixed interval:", At(14, 346, 140, 22)},
          {ControlKind::Edit, 1181, "", At(160, 344, 90, 24)},
          {ControlKind::Group, -1, "Time and phase scale", At(324, 290, 310, 96)},
          {ControlKind::Check, 1383, "Fixed interval:", At(332, 314, 130, 22)},
          {ControlKind::Edit, 1182, "", At(464, 312, 70, 24)},
          {ControlKind::Static, 1864, "(time units)", At(540, 316, 92, 20)},
          {ControlKind::Check, 1384, "Fixed interval:", At(332, 346, 130, 22)},
          {ControlKind::Edit, 1183, "", At(464, 344, 70, 24)},
          {ControlKind::Static, -1, "(phase units)", At(540, 348, 92, 20)},
          {ControlKind::Button, 1041, "Cancel", At(438, 430, 90, 30)},
          {ControlKind::DefaultButton, 1002, "OK", At(538, 430, 90, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
