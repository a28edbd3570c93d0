// The metadata of the current track list, one field per row.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackerMetaData() {
  static const DialogTemplate t{
      291,
      "Track File Information",
      340,
      440,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 320, 420)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
