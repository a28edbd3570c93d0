// The COBS comet lookup: the name window and the results of one page of observations.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CometLookup() {
  static const DialogTemplate t{
      892,
      "Comet Lookup",
      400,
      110,
      0,
      {
          {ControlKind::Static, -1, "Comet Name:", At(10, 14, 100, 20)},
          {ControlKind::Combo, 1831, "", At(110, 10, 280, 24)},
          {ControlKind::Static, -1, "(e.g., 29P, or C/2019 Y4)", At(110, 40, 280, 20)},
          {ControlKind::DefaultButton, 1975, "Download", At(270, 72, 120, 28)},
      },
  };
  return t;
}

const DialogTemplate& CometResults() {
  static const DialogTemplate t{
      890,
      "Comet Results",
      720,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Button, 1049, "<--", At(10, 10, 50, 26)},
          {ControlKind::Button, 1054, "-->", At(66, 10, 50, 26)},
          {ControlKind::Static, 1559, "Retrieving object...", At(126, 14, 584, 20)},
          {ControlKind::ListView, 1145, "", At(10, 44, 330, 406), CS_SINGLESEL},
          {ControlKind::ListView, 1544, "", At(350, 44, 360, 406)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
