// The track navigator: the candidate tracks of the image set, one row each, and their counter.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackNavigator() {
  static const DialogTemplate t{
      133,
      "Track - Navigator",
      1000,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1056, "", At(10, 10, 980, 368)},
          {ControlKind::Static, 1055, "Track 99999/99999", At(10, 388, 700, 22)},
      },
      211,
  };
  return t;
}

}  // namespace resources::dialogs
