// The image viewer's video recorder: hot key, source, rate, longest duration, sizes and log.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& RecordImgViewer() {
  static const DialogTemplate t{
      637,
      "Recorder",
      460,
      400,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Button, 1771, "Start Recording", At(10, 10, 160, 30)},
          {ControlKind::Static, -1, "Hot key:", At(190, 16, 70, 22)},
          {ControlKind::Edit, 1325, "", At(262, 13, 60, 24), CS_READONLY},
          {ControlKind::Static, -1, "+", At(328, 16, 14, 22), CS_CENTER},
          {ControlKind::ComboList, 1361, "", At(346, 13, 60, 24)},
          {ControlKind::Static, -1, "Capture source:", At(10, 56, 170, 22)},
          {ControlKind::ComboList, 1694, "", At(190, 53, 160, 24)},
          {ControlKind::Static, -1, "Frame rate:", At(10, 88, 170, 22)},
          {ControlKind::ComboList, 1534, "", At(190, 85, 70, 24)},
          {ControlKind::Static, -1, "frames per second", At(268, 88, 180, 22)},
          {ControlKind::Static, -1, "Limit max duration:", At(10, 120, 170, 22)},
          {ControlKind::ComboList, 1532, "", At(190, 117, 70, 24)},
          {ControlKind::Static, -1, "minutes", At(268, 120, 180, 22)},
          {ControlKind::Static, -1, "Raw size, max duration:", At(10, 152, 240, 22)},
          {ControlKind::Static, 1772, "", At(256, 152, 194, 22)},
          {ControlKind::Static, -1, "Compressed size, max duration:", At(10, 178, 240, 22)},
          {ControlKind::Static, 1773, "", At(256, 178, 194, 22)},
          {ControlKind::RichEdit, 1377, "", At(10, 208, 440, 182),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
