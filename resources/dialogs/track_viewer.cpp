// The Track Viewer: the stamp of the shown track with its frame buttons, the dataset's track
// list and the observations panel.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& TrackViewer() {
  static const DialogTemplate t{
      699,
      "Track Viewer",
      972,
      578,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1519, "", At(10, 10, 512, 512)},
          {ControlKind::Button, 1049, "Prev Frame", At(10, 536, 100, 28)},
          {ControlKind::Button, 1054, "Next Frame", At(116, 536, 100, 28)},
          {ControlKind::Button, 1841, "Resume Animation", At(222, 536, 150, 28)},
          {ControlKind::Static, 1558, "Frame 1/3", At(382, 540, 140, 22)},
          {ControlKind::ListView, 1056, "", At(532, 10, 430, 300)},
          {ControlKind::RichEdit, 1377, "", At(532, 320, 430, 244),
           CS_MULTILINE | CS_VSCROLL | CS_READONLY},
      },
      701,
  };
  return t;
}

}  // namespace resources::dialogs
