#include "improc/run_frame_steps.h"

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"

void ReportFrameProgress(const CSkyloomDlg& main, std::string_view text, int index, int count) {
  main.SetProgressStatus(text, index, count);
  main.SetProgressRange(0, count);
  main.SetProgressPos(index);
}

void ResetDetectionThresholds(CSkyloomDlg& main) {
  ImgFrame* first = main.FirstFrame();
  if (!first) return;
  first->sensitivity = 50;
  first->minThreshold = 70;
  first->staticThreshold = 0x7318;
}

void RefreshRunDevice(CSkyloomDlg& main) {
  if (ImgFrame* first = main.FirstFrame()) {
    first->engine().Release();
    ClearTrackList(first->tracks);
    ClearDetectionList(first->detections);
  }
  if (main.runDevice) main.runDevice->UpdateDeviceBuffer();
}
