/*
 * Returns a reference to the dialog's own settings, not a copy.
 */
#include "shell/main_dialog_sky_background.h"

#include "shell/skyloom_dlg.h"

namespace shell {

const SkyBackgroundSettings& SkyBackground(const CSkyloomDlg& main) {
  return main.skyBackgroundSettings;
}

}  // namespace shell
