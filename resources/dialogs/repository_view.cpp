// The files of one object repository.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& RepositoryView() {
  static const DialogTemplate t{
      457,
      "Items in Repository",
      800,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 780, 350)},
          {ControlKind::Button, 1041, "Cancel", At(600, 374, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(700, 374, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
