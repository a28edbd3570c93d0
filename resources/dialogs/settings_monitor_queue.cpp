// The monitor queue's settings: how a dataset is processed, when it is ready, which datasets
// are ignored or split.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SettingsMonitorQueue() {
  static const DialogTemplate t{
      794,
      "Monitor Queue Settings",
      600,
      388,
      0,
      {
          {ControlKind::Group, -1, "Processing", At(10, 8, 580, 150)},
          {ControlKind::Radio, 1646,
           "AutoRun (be sure to configure via Settings->AutoRun from the main menu)",
           At(22, 30, 556, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Lua script", At(22, 58, 200, 22)},
          {ControlKind::Static, -1, "Path to Lua script:", At(42, 88, 130, 20)},
          {ControlKind::Edit, 1184, "", At(174, 86, 300, 24)},
          {ControlKind::Button, 1133, "Browse...", At(480, 85, 90, 26)},
          {ControlKind::Check, 1867, "Operate in background", At(42, 120, 300, 22)},
          {ControlKind::Group, -1, "Datasets", At(10, 168, 580, 170)},
          {ControlKind::Static, -1, "Dataset is marked Ready when:", At(22, 192, 260, 20)},
          {ControlKind::Edit, 1180, "", At(42, 218, 60, 24), CS_NUMBER},
          {ControlKind::Static, -1, "seconds have elapsed with no change in image count.",
           At(110, 220, 460, 20)},
          {ControlKind::Check, 1868, "Ignore datasets having fewer than", At(22, 256, 280, 22)},
          {ControlKind::Edit, 1183, "", At(306, 255, 60, 24)},
          {ControlKind::Static, -1, "images", At(374, 258, 100, 20)},
          {ControlKind::Check, 1869, "Split datasets having more than", At(22, 292, 280, 22)},
          {ControlKind::Edit, 1181, "", At(306, 291, 60, 24)},
          {ControlKind::Static, -1, "images into sets of", At(374, 294, 140, 20)},
          {ControlKind::Edit, 1182, "", At(516, 291, 60, 24)},
          {ControlKind::Button, 1130, "Load Defaults", At(10, 352, 110, 26)},
          {ControlKind::Button, 1041, "Cancel", At(404, 352, 90, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(500, 352, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
