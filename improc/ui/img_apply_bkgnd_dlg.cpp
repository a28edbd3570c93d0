#include "improc/ui/img_apply_bkgnd_dlg.h"

#include <cstdio>

#include "imagemodel/img_frame.h"
#include "improc/background_samplers.h"
#include "improc/ui/viewer_edit_host.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 649;
constexpr int kApply = 1434;
constexpr int kNoiseLabel = 1783;
constexpr double kSteps = 1000.0;

PixelFrame PixelsOf(const ImgFrame& frame) {
  return PixelFrame{frame.pixels(), frame.width(), frame.height()};
}

}  // namespace

CImgApplyBkgndDlg::CImgApplyBkgndDlg(CSkyloomDlg* main, ViewerEditHost* host, CWnd* parent)
    : CRegionEditDlg(kApplyBackgroundPlacementVersion, kTemplate, main, host, parent) {
  AddCommandHandler(kApply, [this] { ApplyBackgroundToRegion(); });
}

bool CImgApplyBkgndDlg::OnInitDialog() {
  CRegionEditDlg::OnInitDialog();
  LoadApplyBackgroundSettings(settings_);
  ShowScope(settings_.scope);
  noise_.SetRange(0, static_cast<int>(kSteps));
  noise_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CImgApplyBkgndDlg*>(owner)->ResetNoise();
  });
  ShowNoise();
  return true;
}

void CImgApplyBkgndDlg::OnHScroll(int, int position, CWnd* bar) {
  if (bar != &noise_) return;
  settings_.noiseFraction = position / kSteps;
  ShowNoise();
}

void CImgApplyBkgndDlg::ResetNoise() {
  settings_.noiseFraction = ApplyBackgroundSettings{}.noiseFraction;
  ShowNoise();
}

void CImgApplyBkgndDlg::ShowNoise() {
  noise_.SetPos(static_cast<int>(settings_.noiseFraction * kSteps));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", settings_.noiseFraction * 100.0);
  SetDlgItemText(kNoiseLabel, text);
}

void CImgApplyBkgndDlg::MeasureSpreads(const EditRegion& region) {
  if (spreads_.size() == main_->runFrames.size()) return;
  spreads_.clear();
  for (const auto& frame : main_->runFrames) {
    const LocalBackground b =
        SampleLocalBackground(PixelsOf(*frame), region.CentreX(), region.CentreY());
    spreads_.push_back(b.q3 - b.q1);
  }
}

void CImgApplyBkgndDlg::ApplyBackgroundToRegion() {
  if (!host_ || !main_ || main_->runFrames.empty()) return;
  SaveApplyBackgroundSettings(settings_);
  const std::mt19937 generator = SeededGenerator();
  const EditRegion region = host_->SelectedRegion();
  MeasureSpreads(region);
  EditFrames(settings_.scope, [&](ImgFrame& frame, std::int32_t k) {
    const LocalBackground b =
        SampleLocalBackground(PixelsOf(frame), region.CentreX(), region.CentreY());
    FillRegionWithNoise(generator, frame.pixels(), frame.width(), frame.height(), region, b.median,
                        spreads_[k] * settings_.noiseFraction);
  });
}
