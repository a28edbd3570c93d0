/*
 * Small helpers that act on the run through its ports, passing progress on and resetting state
 * held by the first frame; an empty set is tolerated.
 */
#include "improc/run_frame_steps.h"

#include "compute/compute_device.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

void ReportFrameProgress(const RunStatusPort& status, std::string_view text, int index, int count) {
  status.SetProgressStatus(text, index, count);
  status.SetProgressRange(0, count);
  status.SetProgressPos(index);
}

void ResetDetectionThresholds(const RunFramesPort& frames) {
  ImgFrame* first = frames.FirstFrame();
  if (!first) return;
  first->sensitivity = 50;
  first->minThreshold = 70;
  first->staticThreshold = 0x7318;
}

void RefreshRunDevice(const RunFramesPort& frames) {
  if (ImgFrame* first = frames.FirstFrame()) {
    first->engine().Release();
    ClearTrackList(first->tracks);
    ClearDetectionList(first->detections);
  }
  // Outside the first-frame test, so the device is refreshed even when the set has no frame.
  if (ComputeDevice* device = frames.RunDevice()) device->UpdateDeviceBuffer();
}
