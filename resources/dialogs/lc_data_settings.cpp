// Template 500: the lightcurve's outlier exclusion and sample combining.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LcDataSettings() {
  static const DialogTemplate t{
      500,
      "Data Settings",
      560,
      230,
      0,
      {
          {ControlKind::Check, 1393, "Exclude outliers", At(10, 10, 180, 22)},
          {ControlKind::Static, -1, "Exclude samples that are a factor of", At(30, 40, 250, 20)},
          {ControlKind::Edit, 1181, "", At(285, 38, 70, 24)},
          {ControlKind::Static, -1, "outside the inner 50% range.", At(362, 40, 190, 20)},
          {ControlKind::Check, 1392, "Combine samples", At(10, 76, 180, 22)},
          {ControlKind::Static, -1, "Bin the data by averaging", At(30, 106, 200, 20)},
          {ControlKind::Edit, 1180, "", At(235, 104, 60, 24)},
          {ControlKind::Static, -1, "samples into a single sample.", At(302, 106, 240, 20)},
          {ControlKind::Static, -1, "Max delta time between each sample:", At(30, 138, 260, 20)},
          {ControlKind::Edit, 1325, "", At(295, 136, 70, 24)},
          {ControlKind::Static, -1, "minutes.", At(372, 138, 80, 20)},
          {ControlKind::Button, 1041, "Cancel", At(360, 190, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(460, 190, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
