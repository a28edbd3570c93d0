// The satellite identifier's answer as plain text.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SatMatches() {
  static const DialogTemplate t{
      382,
      "Satellite Match Results",
      640,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1376, "", At(8, 8, 624, 404), CS_MULTILINE | CS_VSCROLL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
