// The Known Objects window: the known objects on the first frame, one row each.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& KnownObjects() {
  static const DialogTemplate t{
      408,
      "Known Objects",
      820,
      360,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(6, 6, 808, 348)},
      },
      604,
  };
  return t;
}

}  // namespace resources::dialogs
