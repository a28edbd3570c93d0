// The Sky Coverage Plot window: the all-sky plot fills the window (2 pixels per degree at this
// size).
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SkyCoverage() {
  static const DialogTemplate t{
      702,
      "Sky Coverage Plot",
      798,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "", At(0, 0, 798, 420)},
      },
      704,
  };
  return t;
}

}  // namespace resources::dialogs
