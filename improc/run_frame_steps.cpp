#include "improc/run_frame_steps.h"

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "imagemodel/img_frame.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_progress.h"

void ReportFrameProgress(const CSkyloomDlg& main, std::string_view text, int index, int count) {
  shell::SetProgressStatus(main, text, index, count);
  shell::SetProgressRange(main, 0, count);
  shell::SetProgressPos(main, index);
}

void ResetDetectionThresholds(CSkyloomDlg& main) {
  ImgFrame* first = shell::FirstFrame(main);
  if (!first) return;
  first->sensitivity = 50;
  first->minThreshold = 70;
  first->staticThreshold = 0x7318;
}

void RefreshRunDevice(CSkyloomDlg& main) {
  if (ImgFrame* first = shell::FirstFrame(main)) {
    first->engine().Release();
    ClearTrackList(first->tracks);
    ClearDetectionList(first->detections);
  }
  if (shell::RunDevice(main)) shell::RunDevice(main)->UpdateDeviceBuffer();
}
