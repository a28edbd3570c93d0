// The override file template: the text written from the current settings, and its note.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& OverrideFile() {
  static const DialogTemplate t{
      337,
      "Override File Template",
      640,
      520,
      DS_RESIZABLE,
      {
          {ControlKind::RichEdit, 1376, "", At(10, 10, 620, 432), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Static, 1377,
           "If an override file (override.txt) exists adjacent to the input directory, it will "
           "override the settings in the Auto Run dialog.",
           At(10, 450, 520, 44)},
          {ControlKind::Button, 1042, "Save...", At(540, 482, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
