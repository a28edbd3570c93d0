// The TLE propagator: the store's list, the label row and the TLE text box.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TlePropagator() {
  static const DialogTemplate t{
      785,
      "TLE Propagator",
      800,
      400,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1,
           "Select one (or more) TLEs from the list below for propagation.  If the list is "
           "empty, add a new TLE below.",
           At(10, 8, 780, 20)},
          {ControlKind::ListView, 1544, "", At(10, 32, 780, 220)},
          {ControlKind::Static, -1, "Filter by Label:", At(10, 264, 100, 20)},
          {ControlKind::ComboList, 1831, "", At(112, 260, 160, 24)},
          {ControlKind::Static, -1, "New Label:", At(284, 264, 76, 20)},
          {ControlKind::Combo, 1532, "", At(362, 260, 160, 24)},
          {ControlKind::Button, 1948, "Assign Label", At(532, 259, 110, 26)},
          {ControlKind::Button, 1419, "Add New TLE to List", At(650, 259, 140, 26)},
          {ControlKind::RichEdit, 1808, "", At(10, 294, 780, 96), CS_MULTILINE | CS_VSCROLL},
      },
      787,
  };
  return t;
}

}  // namespace resources::dialogs
