// Template 616: the G slope of the H-G phase function of the photometry's object.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ModifyGValue() {
  static const DialogTemplate t{
      616,
      "Modify G Value",
      330,
      120,
      0,
      {
          {ControlKind::Static, -1, "G value:", At(10, 16, 70, 20)},
          {ControlKind::Edit, 1324, "", At(84, 12, 90, 24)},
          {ControlKind::Static, -1, "(0.15 is default)", At(182, 16, 140, 20)},
          {ControlKind::Button, 1041, "Cancel", At(130, 76, 90, 30)},
          {ControlKind::DefaultButton, 1002, "Save", At(230, 76, 90, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
