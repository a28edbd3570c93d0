// The filter translator: the keyword list, the table of header values and what each becomes.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FilterTranslator() {
  static const DialogTemplate t{
      748,
      "Filter Translator",
      560,
      520,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Static, -1,
           "Translate FITS header to internal filter representation:", At(10, 6, 540, 28)},
          {ControlKind::Static, -1,
           "FITS keywords that may name the filter, separated by commas (for example FILTER, "
           "FILTERS):",
           At(10, 34, 540, 46)},
          {ControlKind::Edit, 1324, "", At(10, 82, 540, 26)},
          {ControlKind::ListView, 1847, "", At(10, 116, 540, 200)},
          {ControlKind::Static, -1, "FITS Header value:", At(10, 328, 220, 28)},
          {ControlKind::Edit, 1180, "", At(240, 326, 150, 28)},
          {ControlKind::Static, -1, "Star catalog magnitude band:", At(10, 360, 220, 28)},
          {ControlKind::ComboList, 1696, "", At(240, 358, 220, 28)},
          {ControlKind::Static, -1, "Star catalog filter:", At(10, 392, 220, 28)},
          {ControlKind::ComboList, 1361, "", At(240, 390, 220, 28)},
          {ControlKind::Button, 1869, "Add Entry", At(400, 326, 150, 28)},
          {ControlKind::Button, 1050, "Remove Selected", At(10, 432, 160, 26), CS_DISABLED},
          {ControlKind::Button, 1838, "Restore Defaults", At(180, 432, 160, 26)},
          {ControlKind::Button, 1009, "Cancel", At(350, 480, 95, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(455, 480, 95, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
