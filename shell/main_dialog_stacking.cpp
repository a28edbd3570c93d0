/*
 * Reads the stacking parameters from the dialog's fields. The viewer's two values are loaded one
 * at a time, not as a pair.
 */
#include "shell/main_dialog_stacking.h"

#include "shell/skyloom_dlg.h"

namespace shell {

int StackReferenceTime(const CSkyloomDlg& main) {
  return main.stackReferenceTime;
}

std::int32_t ViewerKsIterations(const CSkyloomDlg& main) {
  return main.viewerKsIterations.load();
}

float ViewerKsKappa(const CSkyloomDlg& main) {
  return main.viewerKsKappa.load();
}

}  // namespace shell
