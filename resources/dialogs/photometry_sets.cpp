// The Photometry Sets window: the list of photometry sets.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PhotometrySets() {
  static const DialogTemplate t{
      474,
      "Photometry Sets",
      900,
      320,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1510, "", At(8, 8, 884, 304)},
      },
      481,
  };
  return t;
}

}  // namespace resources::dialogs
