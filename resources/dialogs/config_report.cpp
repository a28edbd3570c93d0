// Configure Report Parameters: the people named in reports, the contact
// addresses and the rules that drop magnitudes from automatic observations.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ConfigReport() {
  static const DialogTemplate t{
      510,
      "Configure Report Parameters",
      600,
      430,
      0,
      {
          {ControlKind::Static, -1,
           "Enter each person as the first initial followed by the last name, "
           "e.g. J. Doe",
           At(10, 10, 580, 22)},
          {ControlKind::Static, -1, "Submitter:", At(10, 42, 170, 22)},
          {ControlKind::Edit, 1181, "", At(186, 40, 404, 24)},
          {ControlKind::Static, -1, "Observer(s):", At(10, 72, 170, 22)},
          {ControlKind::Edit, 1182, "", At(186, 70, 404, 24)},
          {ControlKind::Static, -1, "Measurer(s):", At(10, 102, 170, 22)},
          {ControlKind::Edit, 1183, "", At(186, 100, 404, 24)},
          {ControlKind::Static, -1, "Contact Email:", At(10, 132, 170, 22)},
          {ControlKind::Edit, 1324, "", At(186, 130, 404, 24)},
          {ControlKind::Static, -1, "AC2 Line (email):", At(10, 162, 170, 22)},
          {ControlKind::Edit, 1326, "", At(186, 160, 404, 24)},
          {ControlKind::Group, -1,
           "Omit Magnitude Information (applies only to automatic "
           "observations)",
           At(10, 198, 580, 90)},
          {ControlKind::Check, 1204, "When measured flux is less than", At(22, 222, 400, 22)},
          {ControlKind::Edit, 1180, "", At(430, 220, 100, 24)},
          {ControlKind::Check, 1205, "When delta from median magnitude is greater than",
           At(22, 254, 400, 22)},
          {ControlKind::Edit, 1184, "", At(430, 252, 100, 24)},
          {ControlKind::Check, 1356, "Override 'Observer' with value in FITS header if present.",
           At(10, 300, 580, 22)},
          {ControlKind::Check, 1206, "Make these settings unique to the active observatory",
           At(10, 332, 580, 22)},
          {ControlKind::Button, 1041, "Cancel", At(400, 390, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(500, 390, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
