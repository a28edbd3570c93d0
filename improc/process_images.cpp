// The calibration and resize run of the main dialog (run mode 11).

#include "shell/skyloom_dlg.h"

void CSkyloomDlg::StartCalibration(int processingFlags) {
  calibrationMode = processingFlags;
  runMode = 11;
  StartProcessing();
}
