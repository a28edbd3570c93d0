// The merge of near-simultaneous frames: the time window and the worker threads.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& MergeImages() {
  static const DialogTemplate t{
      624,
      "Merge Images",
      400,
      132,
      0,
      {
          {ControlKind::Static, -1, "Max delta time for a match:", At(10, 14, 200, 22)},
          {ControlKind::Edit, 1324, "", At(214, 12, 90, 24)},
          {ControlKind::Static, -1, "seconds", At(312, 14, 80, 22)},
          {ControlKind::Static, -1, "Number of threads:", At(10, 46, 200, 22)},
          {ControlKind::Edit, 1325, "", At(214, 44, 90, 24)},
          {ControlKind::Button, 1041, "Cancel", At(200, 92, 90, 30)},
          {ControlKind::DefaultButton, 1002, "OK", At(300, 92, 90, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
