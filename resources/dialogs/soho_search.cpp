// The SOHO comet search: its settings, the stage to show, the result tracks and the batch.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SohoSearch() {
  static const DialogTemplate t{
      651,
      "SOHO Comet Search",
      680,
      420,
      0,
      {
          {ControlKind::Group, -1, "Search", At(10, 8, 660, 250)},
          {ControlKind::Static, -1, "Min speed:", At(20, 34, 100, 20)},
          {ControlKind::Edit, 1324, "", At(130, 30, 80, 24)},
          {ControlKind::Static, -1, "pixels/hour", At(216, 34, 90, 20)},
          {ControlKind::Static, -1, "Max speed:", At(20, 64, 100, 20)},
          {ControlKind::Edit, 1325, "", At(130, 60, 80, 24)},
          {ControlKind::Static, -1, "pixels/hour", At(216, 64, 90, 20)},
          {ControlKind::Static, -1, "Max tracks:", At(20, 94, 100, 20)},
          {ControlKind::Edit, 1326, "", At(130, 90, 80, 24)},
          {ControlKind::ComboList, 1807, "", At(20, 126, 286, 24)},
          {ControlKind::Button, 1667, "Show In Image Viewer", At(20, 160, 140, 28)},
          {ControlKind::Button, 1842, "Save PNG Files", At(166, 160, 140, 28)},
          {ControlKind::Static, 1559, "Ready.", At(20, 200, 286, 20), CS_CENTER},
          {ControlKind::ListView, 1056, "", At(316, 30, 344, 218), CS_SINGLESEL},
          {ControlKind::Group, -1, "Batch Processing", At(10, 266, 660, 144)},
          {ControlKind::Static, -1, "Path to data directory:", At(20, 292, 160, 20)},
          {ControlKind::Edit, 1132, "", At(186, 288, 380, 24)},
          {ControlKind::Button, 1133, "Browse...", At(572, 286, 88, 28)},
          {ControlKind::Static, -1, "Parallel Instances:", At(20, 324, 160, 20)},
          {ControlKind::Edit, 1327, "", At(186, 320, 80, 24)},
          {ControlKind::Static, -1, "Max time per instance:", At(20, 356, 160, 20)},
          {ControlKind::Edit, 1328, "", At(186, 352, 80, 24)},
          {ControlKind::Static, -1, "seconds", At(272, 356, 80, 20)},
          {ControlKind::DefaultButton, 1002, "Begin Comet Search", At(500, 370, 160, 30)},
          {ControlKind::Button, 1009, "TEST", At(420, 370, 70, 30), CS_HIDDEN},
      },
  };
  return t;
}

}  // namespace resources::dialogs
