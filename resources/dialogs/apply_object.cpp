// The object a set of measurements or the viewer's ephemeris belongs to.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ApplyObject() {
  static const DialogTemplate t{
      618,
      "Apply Object Data",
      480,
      430,
      0,
      {
          {ControlKind::Static, -1, "Object Number:", At(10, 12, 110, 20)},
          {ControlKind::Edit, 1324, "", At(124, 10, 240, 24)},
          {ControlKind::Button, 1125, "Search", At(372, 8, 96, 28)},
          {ControlKind::Static, -1, "Object Name:", At(10, 46, 110, 20)},
          {ControlKind::Edit, 1325, "", At(124, 44, 240, 24)},
          {ControlKind::Button, 1124, "Search", At(372, 42, 96, 28)},
          {ControlKind::Static, -1,
           "If the object has only a provisional designation (such as \"2018 WJ\"), use that as "
           "the name.",
           At(10, 78, 460, 40)},
          {ControlKind::ListView, 1544, "", At(10, 122, 460, 200)},
          {ControlKind::Radio, 1646, "Apply from selected object", At(10, 332, 460, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Apply from observations (if not found in list)",
           At(10, 358, 460, 22)},
          {ControlKind::Button, 1041, "Cancel", At(282, 392, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(380, 392, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
