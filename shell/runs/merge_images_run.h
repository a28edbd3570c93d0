#pragma once
// Run mode 16 and the scripts' merge on the main dialog's frames.

#include "improc/merge_request.h"

class CSkyloomDlg;

// The run's frames merged; save starts the save thread afterwards. False when the express
// chain's abort is pending (nothing changed) or the run holds no frame.
bool MergeImages(CSkyloomDlg& main, bool save, const MergeOptions* options = nullptr);
