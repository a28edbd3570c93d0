// The 5 x 5 raw pixel values around the image viewer's centre.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FrameValues() {
  static const DialogTemplate t{
      315,
      "Frame Values",
      300,
      150,
      0,
      {
          {ControlKind::Static, 1518, "", At(0, 0, 300, 150)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
