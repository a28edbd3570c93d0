/*
 * Forwards to the dialog's accessor and returns its reference, not a copy.
 */
#include "shell/main_dialog_elements.h"

#include "shell/skyloom_dlg.h"

namespace shell {

MPCORB& Mpcorb(CSkyloomDlg& main) {
  return main.Mpcorb();
}

}  // namespace shell
