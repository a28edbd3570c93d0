// Camera Details: what an image's timestamp refers to, the clock offset, the ADES timing
// uncertainties, the camera and its constants, the FITS scaling overrides and the precision of
// the report fields.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TimeInfo() {
  static const DialogTemplate t{
      285,
      "Camera Details",
      640,
      470,
      0,
      {
          {ControlKind::Group, -1, "Image Timestamp (DATE-OBS)", At(10, 8, 300, 196)},
          {ControlKind::Radio, 1327, "Refers to beginning of exposure", At(22, 32, 276, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1328, "Refers to middle of exposure", At(22, 58, 276, 22)},
          {ControlKind::Radio, 1329, "Refers to end of exposure", At(22, 84, 276, 22)},
          {ControlKind::Check, 1204, "Offset DATE-OBS:", At(22, 116, 150, 22)},
          {ControlKind::Edit, 1324, "", At(176, 114, 64, 24)},
          {ControlKind::Static, 1332, "seconds", At(246, 116, 60, 22)},
          {ControlKind::Check, 1356, "Include \"rmsTime\":", At(22, 144, 150, 22)},
          {ControlKind::Edit, 1325, "", At(176, 142, 64, 24)},
          {ControlKind::Static, 1334, "seconds", At(246, 144, 60, 22)},
          {ControlKind::Check, 1867, "Include \"uncTime\":", At(22, 172, 150, 22)},
          {ControlKind::Edit, 1326, "", At(176, 170, 64, 24)},
          {ControlKind::Static, 1335, "seconds", At(246, 172, 60, 22)},

          {ControlKind::Group, -1, "Camera", At(330, 8, 300, 196)},
          {ControlKind::Static, -1, "Camera type:", At(342, 34, 100, 22)},
          {ControlKind::ComboList, 1831, "", At(520, 32, 96, 24)},
          {ControlKind::Static, -1, "Gain (e-/count):", At(342, 66, 174, 22)},
          {ControlKind::Edit, 1180, "", At(520, 64, 96, 24)},
          {ControlKind::Static, -1, "Readout noise (e-):", At(342, 96, 174, 22)},
          {ControlKind::Edit, 1181, "", At(520, 94, 96, 24)},
          {ControlKind::Static, -1, "Dark current (e-/pix/second):", At(342, 126, 174, 22)},
          {ControlKind::Edit, 1182, "", At(520, 124, 96, 24)},

          {ControlKind::Group, -1, "FITS Scaling", At(10, 212, 300, 112)},
          {ControlKind::Check, 1911, "Apply Q_FACTOR:", At(22, 236, 160, 22)},
          {ControlKind::Edit, 1183, "", At(190, 234, 104, 24)},
          {ControlKind::Check, 1912, "Override BSCALE:", At(22, 264, 160, 22)},
          {ControlKind::Edit, 1184, "", At(190, 262, 104, 24)},
          {ControlKind::Check, 1913, "Override BZERO:", At(22, 292, 160, 22)},
          {ControlKind::Edit, 1185, "", At(190, 290, 104, 24)},

          {ControlKind::Group, -1, "Report Precision", At(330, 212, 300, 112)},
          {ControlKind::Static, -1, "Timestamp:", At(342, 238, 120, 22)},
          {ControlKind::ComboList, 1361, "", At(466, 236, 150, 24)},
          {ControlKind::Static, -1, "Position (RA/Dec):", At(342, 266, 120, 22)},
          {ControlKind::ComboList, 1362, "", At(466, 264, 150, 24)},
          {ControlKind::Static, -1, "Magnitude:", At(342, 294, 120, 22)},
          {ControlKind::ComboList, 1363, "", At(466, 292, 150, 24)},

          {ControlKind::Static, -1,
           "Note: The MPC permits only a few observatories to use extra precision in the "
           "position (RA/Dec) field.",
           At(10, 340, 620, 44)},
          {ControlKind::Static, -1, "If unsure, please use the default \"Normal\" precision.",
           At(10, 392, 620, 22)},
          {ControlKind::Button, 1041, "Cancel", At(430, 428, 96, 30)},
          {ControlKind::DefaultButton, 1002, "Finished", At(534, 428, 96, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
