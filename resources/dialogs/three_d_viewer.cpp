// The 3D viewer: its client area is the GL picture.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ThreeDViewer() {
  static const DialogTemplate t{
      417, "Varnu - 3D Viewer", 640, 480, DS_RESIZABLE, {},
  };
  return t;
}

}  // namespace resources::dialogs
