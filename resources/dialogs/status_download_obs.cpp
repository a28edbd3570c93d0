// Progress of observation downloads; the caption carries the label and the counts.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StatusDownloadObs() {
  static const DialogTemplate t{
      442,
      "Downloading Observations...",
      420,
      76,
      0,
      {
          {ControlKind::Progress, 1395, "", At(10, 14, 400, 18)},
          {ControlKind::Button, 1396, "Abort", At(325, 42, 85, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
