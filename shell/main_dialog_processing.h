#pragma once
// What a processing run reads of the main dialog: its mode and processing flags, and the saving
// of its processed frames.

#include <functional>

class CSkyloomDlg;

namespace shell {

int RunMode(const CSkyloomDlg& main);
int CalibrationMode(const CSkyloomDlg& main);  // 1 calibration, 2 the subset processor
// prepare(worker, index) runs on the saving thread before frame index is saved; false stops
// the save. threads 0: as many as the processors.
bool SaveProcessedImages(CSkyloomDlg& main, bool removeWcs,
                         const std::function<bool(int, int)>& prepare, int threads);

}  // namespace shell
