// The Satellite List window: the satellites of a lookup, one row each.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatList() {
  static const DialogTemplate t{
      815,
      "Satellite List",
      800,
      320,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1920, "", At(6, 6, 788, 308)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
