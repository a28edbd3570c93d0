// The navigation bar: a pop-up without caption, border or controls; sized at every layout.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SelectWindow() {
  static const DialogTemplate t{580, "", 640, 30, DS_NOCAPTION, {}};
  return t;
}

}  // namespace resources::dialogs
