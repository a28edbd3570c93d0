// The star catalog settings: the tab control of the eight pages, OK and Cancel.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StarCatalogSettings() {
  static const DialogTemplate t{
      582,
      "Star Catalog Settings",
      700,
      560,
      0,
      {
          {ControlKind::Tab, 1693, "", At(10, 10, 680, 496)},
          {ControlKind::Button, 1041, "Cancel", At(480, 520, 100, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(590, 520, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
