// Progress of catalog-star downloads.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ProgressVizier() {
  static const DialogTemplate t{
      287,
      "Downloading Catalog Stars...",
      400,
      80,
      0,
      {
          {ControlKind::Static, 1011, "Progress...", At(10, 14, 380, 20)},
          {ControlKind::Button, 1041, "Cancel", At(305, 44, 85, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
