// The fast tracker's rate and position-angle limits and its sensitivity.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConfigTrackerFast() {
  static const DialogTemplate t{
      774,
      "Fast Tracker Configuration",
      490,
      346,
      0,
      {
          {ControlKind::Group, -1, "Limits", At(10, 8, 470, 150)},
          {ControlKind::Check, 1213, "Limit speed", At(22, 30, 200, 22)},
          {ControlKind::Static, -1, "Start:", At(40, 58, 44, 22)},
          {ControlKind::Edit, 1211, "", At(86, 56, 84, 24)},
          {ControlKind::Static, -1, "Stop:", At(180, 58, 44, 22)},
          {ControlKind::Edit, 1212, "", At(226, 56, 84, 24)},
          {ControlKind::Static, -1, "arcseconds/minute", At(316, 58, 160, 22)},
          {ControlKind::Check, 1204, "Limit PA", At(22, 92, 200, 22)},
          {ControlKind::Static, -1, "Start:", At(40, 120, 44, 22)},
          {ControlKind::Edit, 1205, "", At(86, 118, 84, 24)},
          {ControlKind::Static, -1, "Stop:", At(180, 120, 44, 22)},
          {ControlKind::Edit, 1206, "", At(226, 118, 84, 24)},
          {ControlKind::Static, -1, "degrees", At(316, 120, 160, 22)},
          {ControlKind::Group, -1, "Sensitivity", At(10, 168, 470, 82)},
          {ControlKind::Radio, 1646, "Standard (recommended)", At(22, 192, 400, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Maximum", At(22, 218, 400, 22)},
          {ControlKind::Check, 1911, "Make these settings unique to the current observatory",
           At(10, 264, 470, 22)},
          {ControlKind::Button, 1041, "Cancel", At(290, 306, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(390, 306, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
