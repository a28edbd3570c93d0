#pragma once
// The calibration step of the processing run: bias, dark and flat masters, scale, pedestal and
// the optional pseudo flat, applied in place to every frame of the run.

#include "improc/calibration_settings.h"

class ImgFrame;
class RunFramesPort;
class RunStatusPort;
struct CalibrationStream;

// False on a failure, before any frame changed; true on success, with nothing to do and after
// an abort.
bool PerformCalibration(const RunFramesPort& frames, RunStatusPort& status,
                        const CalibrationSettings& settings);

// The masters of a streamed run into stream, with the same messages and failures; nothing when
// there is nothing to do (the frames are then saved as loaded).
bool PrepareCalibrationStream(const RunFramesPort& frames, RunStatusPort& status,
                              const CalibrationSettings& settings, CalibrationStream& stream);
// A loaded frame of the stream calibrated in place, as CalibrateFrame does on the processor.
void CalibrateStreamedFrame(const CalibrationStream& stream, ImgFrame& frame);
