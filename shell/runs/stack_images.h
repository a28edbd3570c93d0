#pragma once
// After loading: frame slots, thresholds and the run's tracker parameters, then the tracker's
// slice threads.

class CSkyloomDlg;

// Slot i of the first frame from frame i; false when an abort came in between.
bool FillFirstFrameSlots(CSkyloomDlg& main);
// False when the user cancelled one of the run's dialogs.
bool StackImages(CSkyloomDlg& main);
void StartTrackerThreads(CSkyloomDlg& main);

#include <cstdint>

// Microseconds of a steady clock, for the tracking phase's run time.
std::int64_t NowMicros();
