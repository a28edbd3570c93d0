#pragma once
// The image viewer's editing and colour windows (Subtract Signal, Apply Background, Convolve,
// Calibration Kernel, Color Calibration) with what they need of the viewer: the region, the
// undo buffer and the layers that show their results.

#include <memory>
#include <optional>

#include "improc/region_undo_buffer.h"
#include "improc/ui/viewer_edit_host.h"
#include "viewer/image_render_composite.h"

class CImgViewerDlg;
class CColorCalibrationDlg;
class CConvolve2Dlg;
class CImgApplyBkgndDlg;
class CImgSubSignalDlg;
class CSmoothKernelDlg;

class ViewerEditTools : public ViewerEditHost {
 public:
  explicit ViewerEditTools(CImgViewerDlg& viewer);
  ~ViewerEditTools() override;

  // Each in place of an open one, except Color Calibration, which is raised when open.
  void OpenSubtractSignal();
  void OpenApplyBackground();
  void OpenConvolve();
  void OpenSmoothKernel();
  void OpenColorCalibration();

  CImgSubSignalDlg* SubtractSignalWindow() const { return subSignal_.get(); }
  CImgApplyBkgndDlg* ApplyBackgroundWindow() const { return applyBackground_.get(); }
  CConvolve2Dlg* ConvolveWindow() const { return convolve_.get(); }
  CSmoothKernelDlg* SmoothKernelWindow() const { return smoothKernel_.get(); }
  CColorCalibrationDlg* ColorCalibrationWindow() const { return colorCalibration_.get(); }
  // The open Color Calibration window's record, as the colour composite reads it.
  std::optional<ColourCalibrationView> ColourCalibration() const;

  std::int32_t CurrentFrameIndex() const override;
  EditRegion SelectedRegion() const override;
  void SetSelectedRegion(const EditRegion& region) override;
  EditRegion& LastAppliedRegion() override { return lastApplied_; }
  bool IsFrameSelected(std::int32_t index) const override;
  RegionUndoBuffer& UndoBuffer() override { return undo_; }
  void FramesChanged() override;
  void ShowZeroMotionImage(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height) override;
  void ShowTrackedImage(std::span<const std::uint16_t> pixels) override;

 private:
  CImgViewerDlg& viewer_;
  RegionUndoBuffer undo_;
  EditRegion lastApplied_;
  std::unique_ptr<CImgSubSignalDlg> subSignal_;
  std::unique_ptr<CImgApplyBkgndDlg> applyBackground_;
  std::unique_ptr<CConvolve2Dlg> convolve_;
  std::unique_ptr<CSmoothKernelDlg> smoothKernel_;
  std::unique_ptr<CColorCalibrationDlg> colorCalibration_;
};
