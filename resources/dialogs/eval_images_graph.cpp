// The image evaluation graph: the graph over most of the window, the vertical range control at
// its right and the horizontal one under it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& EvalImagesGraph() {
  static const DialogTemplate t{
      693,
      "Image Evaluation Graph",
      800,
      520,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "", At(0, 0, 770, 490)},
          {ControlKind::Static, 1519, "", At(772, 0, 28, 490)},
          {ControlKind::Static, 1834, "", At(0, 492, 770, 28)},
      },
      695,
  };
  return t;
}

}  // namespace resources::dialogs
