// The Object Profile window: the 328 x 328 plot on the left, drawn by the window itself, and
// the key/value list of the measurement on the right.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ObjectProfile() {
  static const DialogTemplate t{
      264,
      "Object Profile",
      540,
      328,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(332, 0, 208, 328), CS_SINGLESEL},
      },
      556,
  };
  return t;
}

}  // namespace resources::dialogs
