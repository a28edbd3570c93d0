// The report of an image statistics run: one row per measured star and the median magnitude
// error under the list.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ImgStatsReport() {
  static const DialogTemplate t{
      439,
      "Image Statistics -- Report",
      960,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 940, 408), CS_SINGLESEL},
          {ControlKind::Static, 1506, "Median(admag)=", At(10, 428, 400, 22)},
      },
      441,
  };
  return t;
}

}  // namespace resources::dialogs
