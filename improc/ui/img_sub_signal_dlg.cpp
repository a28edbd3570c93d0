#include "improc/ui/img_sub_signal_dlg.h"

#include <cstdio>
#include <vector>

#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"
#include "improc/background_samplers.h"
#include "improc/ui/viewer_edit_host.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 647;
constexpr int kSubtract = 1530;
constexpr int kCoefficientSlider = 1106;
constexpr int kNoiseLabel = 1783, kCoefficientLabel = 1785;
constexpr double kSteps = 1000.0;
constexpr std::int32_t kMedianZeroKernel = 102;
constexpr std::int32_t kSpreadZeroKernel = 111;

std::vector<std::uint16_t> HostCopy(const ComputeBuffer* buffer) {
  if (!buffer) return {};
  const auto pixels = buffer->Pixels();
  return {pixels.begin(), pixels.end()};
}

void ShowPercent(CDialog& dlg, int label, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", value * 100.0);
  dlg.SetDlgItemText(label, text);
}

}  // namespace

CImgSubSignalDlg::CImgSubSignalDlg(CSkyloomDlg* main, ViewerEditHost* host, CWnd* parent)
    : CRegionEditDlg(kSubtractSignalPlacementVersion, kTemplate, main, host, parent) {
  AddCommandHandler(kSubtract, [this] { SubtractSignalInRegion(); });
}

void CImgSubSignalDlg::DoDataExchange() {
  CRegionEditDlg::DoDataExchange();
  BindControl(kCoefficientSlider, coefficient_);
}

bool CImgSubSignalDlg::OnInitDialog() {
  CRegionEditDlg::OnInitDialog();
  LoadSubtractSignalSettings(settings_);
  ShowScope(settings_.scope);
  noise_.SetRange(0, static_cast<int>(kSteps));
  coefficient_.SetRange(0, static_cast<int>(kSteps));
  noise_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CImgSubSignalDlg*>(owner)->ResetSlider(false);
  });
  coefficient_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CImgSubSignalDlg*>(owner)->ResetSlider(true);
  });
  ShowSliders();
  return true;
}

void CImgSubSignalDlg::OnHScroll(int, int position, CWnd* bar) {
  if (bar == &noise_)
    settings_.noiseFraction = position / kSteps;
  else if (bar == &coefficient_)
    settings_.coefficient = position / kSteps;
  else
    return;
  ShowSliders();
}

void CImgSubSignalDlg::ResetSlider(bool coefficient) {
  const SubtractSignalSettings defaults;
  if (coefficient)
    settings_.coefficient = defaults.coefficient;
  else
    settings_.noiseFraction = defaults.noiseFraction;
  ShowSliders();
}

void CImgSubSignalDlg::ShowSliders() {
  noise_.SetPos(static_cast<int>(settings_.noiseFraction * kSteps));
  coefficient_.SetPos(static_cast<int>(settings_.coefficient * kSteps));
  ShowPercent(*this, kNoiseLabel, settings_.noiseFraction);
  ShowPercent(*this, kCoefficientLabel, settings_.coefficient);
}

void CImgSubSignalDlg::SubtractSignalInRegion() {
  if (!host_ || !main_ || main_->runFrames.empty()) return;
  SaveSubtractSignalSettings(settings_);
  ImgFrame& first = *main_->runFrames.front();
  // Stacked anew: earlier edits may have changed the frames since the cached stacks were made.
  const std::vector<std::uint16_t> median =
      HostCopy(first.StackOnDevice(kMedianZeroKernel, {}, {}, {}, 0));
  const std::vector<std::uint16_t> spread =
      HostCopy(first.StackOnDevice(kSpreadZeroKernel, {}, {}, {}, 0));
  const EditRegion region = host_->SelectedRegion();
  const LocalBackground m = SampleLocalBackground(PixelFrame{median, first.width(), first.height()},
                                                  region.CentreX(), region.CentreY());
  const double r = m.q3 - m.q1;
  const SignalModel model{
      median, spread, 1.0, settings_.coefficient, m.median - 2.0 * r, m.median + 2.0 * r};
  const std::mt19937 generator = SeededGenerator();
  EditFrames(settings_.scope, [&](ImgFrame& frame, std::int32_t) {
    const LocalBackground b =
        SampleLocalBackground(PixelFrame{frame.pixels(), frame.width(), frame.height()},
                              region.CentreX(), region.CentreY());
    SubtractSignalPixels(generator, model, frame.pixels(), frame.width(), frame.height(), region,
                         b.median, (b.q3 - b.q1) * settings_.noiseFraction);
  });
}
