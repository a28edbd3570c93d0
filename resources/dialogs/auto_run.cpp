// The automatic run's settings window: the run's steps, the tracker limits and the
// verification of its tracks.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& AutoRun() {
  static const DialogTemplate t{
      331,
      "Automatic Runtime Settings",
      700,
      502,
      0,
      {
          {ControlKind::Group, -1, "Run", At(10, 8, 330, 264)},
          {ControlKind::Check, 1392, "Perform EXPRESS calibration", At(22, 32, 220, 22)},
          {ControlKind::Button, 1413, "Settings...", At(246, 30, 84, 26)},
          {ControlKind::Check, 1383, "Run tracker", At(22, 62, 150, 22)},
          {ControlKind::Radio, 1646, "Synthetic", At(42, 90, 120, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "F.A.S.T", At(170, 90, 120, 22)},
          {ControlKind::Check, 1384, "Create observations", At(22, 120, 300, 22)},
          {ControlKind::Check, 1385, "Create snapshot images", At(42, 148, 280, 22)},
          {ControlKind::Check, 1357, "Save zero-motion stack on completion", At(22, 178, 310, 22)},
          {ControlKind::Check, 1356, "Close program on completion", At(22, 208, 310, 22)},
          {ControlKind::Check, 1867, "Operate in background", At(22, 238, 310, 22)},
          {ControlKind::Group, -1, "Images", At(10, 282, 330, 170)},
          {ControlKind::Static, -1, "Image selection:", At(22, 308, 170, 22)},
          {ControlKind::ComboList, 1532, "", At(196, 306, 132, 24)},
          {ControlKind::Static, -1, "Number of tracks to verify:", At(22, 336, 170, 22)},
          {ControlKind::Edit, 1180, "", At(196, 334, 132, 24)},
          {ControlKind::Static, -1, "Minimum confidence:", At(22, 364, 170, 22)},
          {ControlKind::ComboList, 1361, "", At(196, 362, 132, 24)},
          {ControlKind::Static, -1, "Image contrast level:", At(22, 392, 170, 22)},
          {ControlKind::Edit, 1182, "", At(196, 390, 132, 24)},
          {ControlKind::Static, -1, "Image intensity level:", At(22, 420, 170, 22)},
          {ControlKind::Edit, 1183, "", At(196, 418, 132, 24)},
          {ControlKind::Group, -1, "Tracker", At(350, 8, 340, 444)},
          {ControlKind::Static, -1, "Sensitivity level:", At(362, 34, 150, 22)},
          {ControlKind::Edit, 1325, "", At(556, 32, 120, 24)},
          {ControlKind::Static, -1, "Max object streak:", At(362, 64, 150, 22)},
          {ControlKind::Edit, 1324, "", At(556, 62, 120, 24)},
          {ControlKind::Check, 1213, "Limit speed range", At(362, 96, 300, 22)},
          {ControlKind::Static, 1214, "Start (\"/min):", At(382, 124, 100, 22)},
          {ControlKind::Edit, 1211, "", At(484, 122, 60, 24)},
          {ControlKind::Static, 1215, "Stop:", At(556, 124, 50, 22)},
          {ControlKind::Edit, 1212, "", At(610, 122, 66, 24)},
          {ControlKind::Check, 1204, "Limit PA range", At(362, 156, 300, 22)},
          {ControlKind::Static, 1208, "Start (deg):", At(382, 184, 100, 22)},
          {ControlKind::Edit, 1205, "", At(484, 182, 60, 24)},
          {ControlKind::Static, 1209, "Stop:", At(556, 184, 50, 22)},
          {ControlKind::Edit, 1206, "", At(610, 182, 66, 24)},
          {ControlKind::Check, 1207, "Adjust granularity", At(362, 216, 300, 22)},
          {ControlKind::Slider, 1105, "", At(382, 244, 230, 28)},
          {ControlKind::Static, 1345, "", At(620, 248, 56, 22)},
          {ControlKind::Check, 1217, "Crop to reduce false detections near edges",
           At(362, 284, 320, 22)},
          {ControlKind::Static, 1218, "Crop amount (pixels):", At(382, 312, 170, 22)},
          {ControlKind::Edit, 1210, "", At(556, 310, 120, 24)},
          {ControlKind::Check, 1225, "Enable multithreading", At(362, 346, 300, 22)},
          {ControlKind::ComboList, 1226, "", At(382, 374, 140, 24)},
          {ControlKind::Button, 1398, "Create Override File...", At(10, 464, 170, 28)},
          {ControlKind::Button, 1415, "View Log File...", At(190, 464, 130, 28)},
          {ControlKind::Button, 1041, "Cancel", At(500, 464, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(600, 464, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
