/*
 * Converts the dialog to the port interfaces it derives from. The implicit upcasts need the full
 * class, so they are made here and callers manage with forward declarations.
 */
#include "shell/main_dialog_ports.h"

#include "shell/skyloom_dlg.h"

namespace shell {

RunStatusPort& RunStatusOf(CSkyloomDlg& main) {
  return main;
}

RunFramesPort& RunFramesOf(CSkyloomDlg& main) {
  return main;
}

StarCatalogPort& StarCatalogOf(CSkyloomDlg& main) {
  return main;
}

ObservatoryPort& ObservatoryOf(CSkyloomDlg& main) {
  return main;
}

const ComputeChoicePort& ComputeChoiceOf(const CSkyloomDlg& main) {
  return main;
}

}  // namespace shell
