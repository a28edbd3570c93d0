// The three identifiers of an object in an observation report.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LabelAdes() {
  static const DialogTemplate t{
      256,
      "Object Designation",
      620,
      330,
      0,
      {
          {ControlKind::Static, -1,
           "Give at least one identifier of the object. Leave an identifier empty when the "
           "object has none.",
           At(10, 10, 600, 40)},
          {ControlKind::Static, -1, "Permanent ID (permID):", At(10, 62, 190, 22)},
          {ControlKind::Edit, 1287, "", At(210, 60, 170, 24)},
          {ControlKind::Static, -1, "Number, e.g. 433 or 1P", At(390, 62, 220, 22)},
          {ControlKind::Static, -1, "Provisional ID (provID):", At(10, 98, 190, 22)},
          {ControlKind::Edit, 1288, "", At(210, 96, 170, 24)},
          {ControlKind::Static, -1, "e.g. 2019 MX1 or P/2005 N3", At(390, 98, 220, 22)},
          {ControlKind::Static, -1, "Tracklet ID (trkSub):", At(10, 134, 190, 22)},
          {ControlKind::Edit, 1290, "", At(210, 132, 170, 24)},
          {ControlKind::Static, -1, "Your own label, e.g. ABC0001", At(390, 134, 220, 22)},
          {ControlKind::Static, -1,
           "The tracklet ID is the observer's own label of a new object, at most 8 characters. "
           "A label that ends in three or more digits is kept, and the next label proposed is "
           "one higher.",
           At(10, 170, 600, 60)},
          {ControlKind::Check, 1867, "Disable auto increment (for NEOCP tracklet identifiers)",
           At(10, 240, 600, 22)},
          {ControlKind::DefaultButton, 1002, "OK", At(420, 290, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(520, 290, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
