#pragma once
// The end of a calibration run: its frames saved on the finish thread, or the run failed.

class CSkyloomDlg;

// Saves the marked frames, then finishes the run; an aborted or failed save ends it as failed.
void StartCalibrationSave(CSkyloomDlg& main);
