#pragma once
// What the steps of the processing run share: the per-frame progress, the detection thresholds
// of the first frame and the refresh of the set's device between steps.

#include <string_view>

class RunFramesPort;
class RunStatusPort;

// The status line "text (i+1/count)" and the bar at i of count.
void ReportFrameProgress(const RunStatusPort& status, std::string_view text, int index, int count);
// Sensitivity 50, minimum threshold 70, static threshold 29464 on the first frame.
void ResetDetectionThresholds(const RunFramesPort& frames);
// The first frame's buffers and lists released and the device's image buffer made again over
// the host pixels, so the next step sees what the last one left.
void RefreshRunDevice(const RunFramesPort& frames);
