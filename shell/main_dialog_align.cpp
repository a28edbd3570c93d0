/*
 * Forwards to the dialog's method of the same name, passing the settings by reference.
 */
#include "shell/main_dialog_align.h"

#include "shell/skyloom_dlg.h"

namespace shell {

void ApplyAlignOverrides(const CSkyloomDlg& main, AlignSettings& settings) {
  main.ApplyAlignOverrides(settings);
}

}  // namespace shell
