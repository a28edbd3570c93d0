// The track navigator's settings: confidence colours, PA sorting, the alt-az threshold and the
// optional columns of the CSV export.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SettingsTrackNavigator() {
  static const DialogTemplate t{
      804,
      "Settings - Track Navigator",
      440,
      322,
      0,
      {
          {ControlKind::Group, -1, "Track List", At(10, 8, 420, 82)},
          {ControlKind::Check, 1867, "Highlight confidence labels", At(22, 30, 396, 22)},
          {ControlKind::Check, 1868, "Sort PA by closest to 0 degrees", At(22, 56, 396, 22)},
          {ControlKind::Group, -1, "AltAz Filter", At(10, 98, 420, 58)},
          {ControlKind::Static, -1, "AltAz Filter Threshold:", At(22, 122, 170, 22)},
          {ControlKind::Edit, 1324, "", At(196, 120, 80, 24)},
          {ControlKind::Static, -1, "sigma", At(284, 122, 80, 22)},
          {ControlKind::Group, -1, "CSV Export", At(10, 164, 420, 108)},
          {ControlKind::Check, 1869, "Include SNR and Flux (slower export)", At(22, 186, 396, 22)},
          {ControlKind::Check, 1870, "Include track final position (X,Y)", At(22, 212, 396, 22)},
          {ControlKind::Check, 1911, "Also apply these settings to AutoRun CSV export",
           At(22, 238, 396, 22)},
          {ControlKind::Button, 1478, "Defaults", At(10, 286, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(240, 286, 90, 26)},
          {ControlKind::DefaultButton, 1002, "OK", At(340, 286, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
