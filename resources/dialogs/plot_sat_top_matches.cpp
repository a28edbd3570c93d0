// The Top Matches window: the best satellite matches of one fast track.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatTopMatches() {
  static const DialogTemplate t{
      847,
      "Top Matches",
      660,
      180,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1921, "", At(6, 6, 648, 168)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
