// The Snapshot Viewer: a track's saved PNG stacks blinked in a 512 x 512 area, at one of two
// zoom levels.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SnapshotViewer() {
  static const DialogTemplate t{
      335,
      "Snapshot Viewer",
      512,
      572,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Group, -1, "Zoom Level", At(6, 516, 200, 50)},
          {ControlKind::Radio, 1397, "2X", At(20, 536, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1398, "4X", At(110, 536, 80, 22)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
