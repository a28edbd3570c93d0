#include "viewer/ui/viewer_edit_tools.h"

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/ui/color_calibration_dlg.h"
#include "improc/ui/convolve2_dlg.h"
#include "improc/ui/img_apply_bkgnd_dlg.h"
#include "improc/ui/img_sub_signal_dlg.h"
#include "improc/ui/smooth_kernel_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

// The viewer's first values for the Calibration Kernel window before its file is read.
constexpr SmoothKernelSettings kViewerSmoothDefaults{true, 41, 3, 33};

}  // namespace

ViewerEditTools::ViewerEditTools(CImgViewerDlg& viewer) : viewer_(viewer) {}

ViewerEditTools::~ViewerEditTools() = default;

void ViewerEditTools::OpenSubtractSignal() {
  OpenToolWindow(subSignal_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CImgSubSignalDlg>(viewer_.mainDlg, this, &viewer_);
  });
}

void ViewerEditTools::OpenApplyBackground() {
  OpenToolWindow(applyBackground_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CImgApplyBkgndDlg>(viewer_.mainDlg, this, &viewer_);
  });
}

void ViewerEditTools::OpenConvolve() {
  OpenToolWindow(convolve_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CConvolve2Dlg>(viewer_.mainDlg, this, &viewer_);
  });
}

void ViewerEditTools::OpenSmoothKernel() {
  OpenToolWindow(smoothKernel_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CSmoothKernelDlg>(viewer_.mainDlg, this, kViewerSmoothDefaults,
                                              &viewer_);
  });
}

void ViewerEditTools::OpenColorCalibration() {
  const bool created = !colorCalibration_ || !colorCalibration_->IsWindow();
  OpenToolWindow(colorCalibration_, ToolWindowKind::kSingleRaised, [this] {
    return std::make_unique<CColorCalibrationDlg>([this] { viewer_.Redraw(); },
                                                  viewer_.GetParentWindow());
  });
  if (created) viewer_.Redraw();
}

std::optional<ColourCalibrationView> ViewerEditTools::ColourCalibration() const {
  if (!colorCalibration_ || !colorCalibration_->IsWindow()) return std::nullopt;
  const ColorCalibrationSettings& s = colorCalibration_->Settings();
  ColourCalibrationView view;
  view.highlightOn = s.topEndOn;
  view.highlightLevel = s.topEndThreshold;
  view.highlightStrength = s.topEnd;
  view.scaling = s.multiplyOn;
  view.scaleFactors = s.multiply;
  view.offsetting = s.addOn;
  view.offsets = s.add;
  return view;
}

std::int32_t ViewerEditTools::CurrentFrameIndex() const {
  return viewer_.firstIndex;
}

EditRegion ViewerEditTools::SelectedRegion() const {
  const SelectionBox& box = viewer_.View().Box();
  return EditRegion{
      static_cast<std::int32_t>(box.cornerX[0]), static_cast<std::int32_t>(box.cornerY[0]),
      static_cast<std::int32_t>(box.cornerX[1]), static_cast<std::int32_t>(box.cornerY[2])};
}

void ViewerEditTools::SetSelectedRegion(const EditRegion& region) {
  SelectionBox& box = viewer_.View().Box();
  const double xs[4] = {double(region.left), double(region.right), double(region.right),
                        double(region.left)};
  const double ys[4] = {double(region.top), double(region.top), double(region.bottom),
                        double(region.bottom)};
  std::copy(xs, xs + 4, box.cornerX);
  std::copy(ys, ys + 4, box.cornerY);
  box.complete = 1;
}

bool ViewerEditTools::IsFrameSelected(std::int32_t index) const {
  const CImageManagerDlg* manager = viewer_.ImageManagerWindow();
  return !manager || manager->IsEntrySelected(index);
}

void ViewerEditTools::FramesChanged() {
  if (const ImgFrame* first = viewer_.FrameAt(0))
    if (ComputeDevice* device = first->device()) device->UpdateDeviceBuffer();
  viewer_.Redraw();
}

void ViewerEditTools::ShowZeroMotionImage(std::span<const std::uint16_t> pixels, std::int32_t width,
                                          std::int32_t height) {
  viewer_.ShowZeroMotionImage(pixels, width, height);
}

void ViewerEditTools::ShowTrackedImage(std::span<const std::uint16_t> pixels) {
  viewer_.ShowExternalImage(pixels);
}
