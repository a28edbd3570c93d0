// The pseudo flat's background model and target level.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PseudoFlatSettings() {
  static const DialogTemplate t{
      543,
      "Pseudo Flat Settings",
      400,
      304,
      0,
      {
          {ControlKind::Group, -1, "Background Level", At(10, 8, 380, 114)},
          {ControlKind::Radio, 1613, "Maintain existing background level", At(24, 30, 350, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1614, "Set new background level", At(24, 56, 350, 22)},
          {ControlKind::Static, 1241, "New background level:", At(48, 88, 170, 22)},
          {ControlKind::Edit, 1240, "", At(224, 86, 90, 24)},
          {ControlKind::Static, 1242, "ADU", At(322, 88, 50, 22)},
          {ControlKind::Group, -1, "Background Model", At(10, 130, 380, 120)},
          {ControlKind::Static, -1, "Order statistic:", At(24, 156, 190, 22)},
          {ControlKind::Edit, 1239, "", At(224, 154, 90, 24)},
          {ControlKind::Static, -1, "%", At(322, 156, 50, 22)},
          {ControlKind::Static, -1, "Window width: ", At(24, 186, 190, 22)},
          {ControlKind::Edit, 1324, "", At(224, 184, 90, 24)},
          {ControlKind::Static, -1, "pixels", At(322, 186, 60, 22)},
          {ControlKind::Static, -1, "Num passes:", At(24, 216, 190, 22)},
          {ControlKind::Edit, 1238, "", At(224, 214, 90, 24)},
          {ControlKind::Button, 1130, "Load Defaults", At(10, 266, 120, 28)},
          {ControlKind::Button, 1041, "Cancel", At(180, 266, 100, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(290, 266, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
