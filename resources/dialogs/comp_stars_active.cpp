// The active comparison stars: the list at the left, the graph of their measurements beside it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CompStarsActive() {
  static const DialogTemplate t{
      595,
      "Active Comparison Stars",
      1000,
      400,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 440, 380)},
          {ControlKind::Static, 1518, "", At(460, 10, 530, 380)},
      },
      597,
  };
  return t;
}

}  // namespace resources::dialogs
