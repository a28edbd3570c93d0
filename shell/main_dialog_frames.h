#pragma once
// The run's loaded frames, their device and the image set, as the main dialog holds them.

#include <memory>
#include <vector>

class CSkyloomDlg;
class ComputeDevice;
class ImageSetPort;
class ImgFrame;

namespace shell {

std::vector<std::unique_ptr<ImgFrame>>& RunFrames(CSkyloomDlg& main);
const std::vector<std::unique_ptr<ImgFrame>>& RunFrames(const CSkyloomDlg& main);
// The first of the run's frames; null when none is loaded.
ImgFrame* FirstFrame(const CSkyloomDlg& main);
ComputeDevice* RunDevice(const CSkyloomDlg& main);
// The median exposure and interval of the loaded set.
void GetDatasetTiming(CSkyloomDlg& main, double& medianExposure, double& medianInterval);
// Null until the window installs it.
ImageSetPort* RunImageSet(const CSkyloomDlg& main);

}  // namespace shell
