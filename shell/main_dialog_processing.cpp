/*
 * Reads the run and calibration modes from the dialog's fields and forwards the save, with its
 * callback and thread count unchanged, to the dialog's method.
 */
#include "shell/main_dialog_processing.h"

#include "shell/skyloom_dlg.h"

namespace shell {

int RunMode(const CSkyloomDlg& main) {
  return main.runMode;
}

int CalibrationMode(const CSkyloomDlg& main) {
  return main.calibrationMode;
}

bool SaveProcessedImages(CSkyloomDlg& main, bool removeWcs,
                         const std::function<bool(int, int)>& prepare, int threads) {
  return main.SaveProcessedImages(removeWcs, prepare, threads);
}

}  // namespace shell
