// The stars of the viewed image: extraction choices and the list of stars found.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StarExtraction() {
  static const DialogTemplate t{
      429,
      "Star Extraction",
      460,
      470,
      0,
      {
          {ControlKind::Static, -1, "Downsample:", At(10, 14, 96, 22)},
          {ControlKind::ComboList, 1361, "1|2|3|4|5|6|7|8|9|10", At(108, 12, 70, 24)},
          {ControlKind::Static, -1, "Mode:", At(196, 14, 50, 22)},
          {ControlKind::ComboList, 1831, "Default|Extended", At(248, 12, 110, 24)},
          {ControlKind::Button, 1472, "Update", At(370, 11, 80, 26)},
          {ControlKind::ListView, 1544, "", At(10, 48, 440, 412)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
