// The range search's plot over most of the window, the RMSE range control at its right and the
// range control under it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& GraphMultiRange() {
  static const DialogTemplate t{
      860,
      "Multi Range Graph",
      740,
      480,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "", At(8, 8, 680, 430)},
          {ControlKind::Static, 1519, "", At(696, 8, 36, 430)},
          {ControlKind::Static, 1834, "", At(8, 444, 680, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
