// The calibration run's masters and options.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CalibrateImages() {
  static const DialogTemplate t{
      329,
      "Image Calibration",
      640,
      630,
      0,
      {
          {ControlKind::Group, -1, "Bias Frame", At(10, 8, 620, 84)},
          {ControlKind::Radio, 1466, "Skip", At(24, 30, 90, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1621, "Apply", At(120, 30, 90, 22)},
          {ControlKind::Edit, 1326, "", At(24, 58, 490, 24)},
          {ControlKind::Button, 1458, "Browse...", At(524, 57, 96, 26)},
          {ControlKind::Group, -1, "Dark Frame", At(10, 100, 620, 140)},
          {ControlKind::Radio, 1465, "Skip", At(24, 122, 90, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1616, "Apply", At(120, 122, 90, 22)},
          {ControlKind::Radio, 1618,
           "Auto select from directory (matches on Dimensions, ExpTime, Temperature)",
           At(24, 148, 596, 22)},
          {ControlKind::Edit, 1325, "", At(24, 176, 490, 24)},
          {ControlKind::Button, 1457, "Browse...", At(524, 175, 96, 26)},
          {ControlKind::Check, 1384, "Subtract master bias from dark", At(24, 206, 290, 22)},
          {ControlKind::Check, 1356, "Scale dark to exposure time", At(320, 206, 290, 22)},
          {ControlKind::Group, -1, "Flat Frame", At(10, 248, 620, 140)},
          {ControlKind::Radio, 1464, "Skip", At(24, 270, 90, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1455, "Apply", At(120, 270, 90, 22)},
          {ControlKind::Radio, 1620, "Auto select from directory (matches on Dimensions, Filter)",
           At(24, 296, 596, 22)},
          {ControlKind::Edit, 1134, "", At(24, 324, 490, 24)},
          {ControlKind::Button, 1010, "Browse...", At(524, 323, 96, 26)},
          {ControlKind::Check, 1392, "Calibrate flat (subtract bias and dark from it)",
           At(24, 354, 590, 22)},
          {ControlKind::Group, -1, "Options", At(10, 396, 620, 150)},
          {ControlKind::Check, 1867, "Apply pseudo flat", At(24, 420, 200, 22)},
          {ControlKind::Button, 1617, "Settings...", At(230, 418, 96, 26)},
          {ControlKind::Check, 1911, "Fix rows and columns", At(340, 420, 180, 22)},
          {ControlKind::Button, 1912, "Settings...", At(524, 418, 96, 26)},
          {ControlKind::Check, 1396, "Normalize images", At(24, 450, 200, 22)},
          {ControlKind::Check, 1358, "Fix hot pixels", At(340, 450, 200, 22)},
          {ControlKind::Check, 1383, "Apply scaling factor:", At(24, 480, 200, 22)},
          {ControlKind::Edit, 1180, "", At(230, 479, 96, 24)},
          {ControlKind::Check, 1385, "Add pedestal (ADU):", At(340, 480, 180, 22)},
          {ControlKind::Edit, 1181, "", At(524, 479, 96, 24)},
          {ControlKind::Check, 1868, "Invert pixels", At(24, 510, 200, 22)},
          {ControlKind::Check, 1205, "Make these settings unique to the current observatory",
           At(14, 556, 610, 22)},
          {ControlKind::Button, 1130, "Load Defaults", At(10, 592, 120, 28)},
          {ControlKind::Button, 1619, "Save Settings", At(140, 592, 120, 28)},
          {ControlKind::Button, 1041, "Cancel", At(420, 592, 100, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(530, 592, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
