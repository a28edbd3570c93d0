// The report of an image evaluation: one row per result set, the verdict lines under it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& EvalImagesReport() {
  static const DialogTemplate t{
      691,
      "Image Evaluation Report",
      1372,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 1352, 250)},
          {ControlKind::RichEdit, 1377, "", At(10, 270, 1352, 140),
           CS_MULTILINE | CS_READONLY | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
