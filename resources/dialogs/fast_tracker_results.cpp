// The fast tracker's results: one row per fast track and the counter; and the positions of the
// selected track's hits.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FastTrackerResults() {
  static const DialogTemplate t{
      776,
      "Fast Tracker Results",
      1100,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1056, "", At(10, 10, 1080, 368)},
          {ControlKind::Static, 1055, "Track 99999/99999", At(450, 388, 200, 22), CS_CENTER},
      },
      778,
  };
  return t;
}

const DialogTemplate& FastTrackPositions() {
  static const DialogTemplate t{
      788,
      "Track - Positions",
      330,
      220,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1102, "", At(10, 10, 310, 200)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
