#pragma once
// The calibration step of the processing run: bias, dark and flat masters, scale, pedestal and
// the optional pseudo flat, applied in place to every frame of the run.

#include "improc/calibration_settings.h"

class CSkyloomDlg;

// False on a failure, before any frame changed; true on success, with nothing to do and after
// an abort.
bool PerformCalibration(CSkyloomDlg& main, const CalibrationSettings& settings);
