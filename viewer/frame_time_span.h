#pragma once
// The frame-time read-out: how long the frames of the viewer's current range took to take.

#include <string>

// From the start of the first frame to the end of the last one, taken as the last start plus
// the first frame's exposure (seconds): "%.3f sec (%.2f min)".
std::string FrameTimeSpanText(double firstStart, double lastStart, double firstExposure);
