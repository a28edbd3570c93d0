// The TLE Comparison window: two viewer tracks compared row by row, with a summary line.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatCompare() {
  static const DialogTemplate t{
      820,
      "TLE Comparison",
      900,
      400,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(6, 6, 888, 320)},
          {ControlKind::RichEdit, 1324, "", At(6, 334, 888, 60), CS_MULTILINE | CS_READONLY},
      },
  };
  return t;
}

}  // namespace resources::dialogs
