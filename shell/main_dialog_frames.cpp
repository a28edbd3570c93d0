/*
 * Hands out references and pointers into the dialog's run state, without copying frames or passing
 * on ownership.
 */
#include "shell/main_dialog_frames.h"

#include "shell/skyloom_dlg.h"

namespace shell {

// The live vector: adding or removing frames through it changes the dialog's run and can
// invalidate iterators held elsewhere.
std::vector<std::unique_ptr<ImgFrame>>& RunFrames(CSkyloomDlg& main) {
  return main.runFrames;
}

const std::vector<std::unique_ptr<ImgFrame>>& RunFrames(const CSkyloomDlg& main) {
  return main.runFrames;
}

ImgFrame* FirstFrame(const CSkyloomDlg& main) {
  return main.FirstFrame();
}

// Borrowed from the dialog; null while it holds no device.
ComputeDevice* RunDevice(const CSkyloomDlg& main) {
  return main.runDevice.get();
}

void GetDatasetTiming(CSkyloomDlg& main, double& medianExposure, double& medianInterval) {
  main.GetDatasetTiming(medianExposure, medianInterval);
}

ImageSetPort* RunImageSet(const CSkyloomDlg& main) {
  return main.imageSet;
}

}  // namespace shell
