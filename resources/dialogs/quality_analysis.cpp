// The "Quality Analysis -- Residuals" window: the residual rows, their statistics and filters.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& QualityAnalysis() {
  static const DialogTemplate t{
      308,
      "Quality Analysis -- Residuals",
      800,
      470,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1363, "", At(6, 6, 788, 320)},
          {ControlKind::Group, 1369, "Statistics (max residual)", At(6, 332, 300, 130)},
          {ControlKind::Static, -1, "Min:", At(16, 352, 80, 22)},
          {ControlKind::Static, 1365, "", At(100, 352, 190, 22)},
          {ControlKind::Static, -1, "Max:", At(16, 378, 80, 22)},
          {ControlKind::Static, 1366, "", At(100, 378, 190, 22)},
          {ControlKind::Static, -1, "Avg:", At(16, 404, 80, 22)},
          {ControlKind::Static, 1367, "", At(100, 404, 190, 22)},
          {ControlKind::Static, -1, "Median:", At(16, 430, 80, 22)},
          {ControlKind::Static, 1368, "", At(100, 430, 190, 22)},
          {ControlKind::Check, 1204, "Show only observations from current batch (self=1)",
           At(316, 340, 380, 22)},
          {ControlKind::Check, 1356, "Show only observations from station", At(316, 368, 260, 22)},
          {ControlKind::Edit, 1324, "", At(580, 368, 80, 24)},
          {ControlKind::Button, 1124, "Refresh", At(316, 398, 100, 28)},
          {ControlKind::Button, 1131, "Copy to CSV...", At(574, 432, 110, 28)},
          {ControlKind::Button, 1364, "View CSV file", At(690, 432, 104, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
