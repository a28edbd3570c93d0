// Template 102: the main window, with the menu bar 129 and no controls of its own.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& MainDialog() {
  static const DialogTemplate t{
      102, "Varnu", 1000, 680, DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX, {}, 129,
  };
  return t;
}

}  // namespace resources::dialogs
