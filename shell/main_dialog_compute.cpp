/*
 * Reads the dialog's processor choice for code that does not know its class; only UseCpuOnly calls
 * a dialog method, the others return plain fields.
 */
#include "shell/main_dialog_compute.h"

#include "shell/skyloom_dlg.h"

namespace shell {

bool UseCpuOnly(const CSkyloomDlg& main, int& threads) {
  return main.UseCpuOnly(threads);
}

int OpenClDeviceIndex(const CSkyloomDlg& main) {
  return main.mainSettings.openClDeviceIndex;
}

bool IsComputeNode(const CSkyloomDlg& main) {
  return main.computeNode;
}

int NodeDevice(const CSkyloomDlg& main) {
  return main.nodeDevice;
}

}  // namespace shell
