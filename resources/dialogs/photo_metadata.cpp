// Template 522: a photometry set's ALCDEF metadata as editable text.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PhotoMetadata() {
  static const DialogTemplate t{
      522,
      "View/Edit Metadata",
      620,
      560,
      DS_RESIZABLE,
      {
          {ControlKind::RichEdit, 1376, "", At(10, 10, 600, 500), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Button, 1041, "Cancel", At(380, 522, 100, 28)},
          {ControlKind::DefaultButton, 1042, "Save Changes", At(490, 522, 120, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
