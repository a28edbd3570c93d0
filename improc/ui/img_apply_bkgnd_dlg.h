#pragma once
// CImgApplyBkgndDlg: the viewer's "Apply Background to Region" window (template 649): the
// selected region becomes synthetic background noise on the frames in scope.

#include <vector>

#include "improc/region_edit_settings.h"
#include "improc/ui/region_edit_dlg.h"

constexpr int kApplyBackgroundPlacementVersion = 0x20000;

class CImgApplyBkgndDlg : public CRegionEditDlg {
 public:
  CImgApplyBkgndDlg(CSkyloomDlg* main, ViewerEditHost* host, platform::ui::CWnd* parent);

  const ApplyBackgroundSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  // "Apply Background" (1434).
  void ApplyBackgroundToRegion();
  void ResetNoise();

 private:
  void SetScope(std::int32_t scope) override { settings_.scope = scope; }
  void ShowNoise();
  // Each frame's interquartile range at the region centre, measured once per run.
  void MeasureSpreads(const EditRegion& region);

  ApplyBackgroundSettings settings_;
  std::vector<double> spreads_;
};
