#pragma once
// CImgSubSignalDlg: the viewer's "Subtract Signal" window (template 647): faint pixels of the
// selected region become noise and bright ones lose the set's static signal.

#include "improc/region_edit_settings.h"
#include "improc/ui/region_edit_dlg.h"

constexpr int kSubtractSignalPlacementVersion = 0x20002;

class CImgSubSignalDlg : public CRegionEditDlg {
 public:
  CImgSubSignalDlg(CSkyloomDlg* main, ViewerEditHost* host, platform::ui::CWnd* parent);

  const SubtractSignalSettings& Settings() const { return settings_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  // "Subtract" (1530).
  void SubtractSignalInRegion();
  void ResetSlider(bool coefficient);

 private:
  void SetScope(std::int32_t scope) override { settings_.scope = scope; }
  void ShowSliders();

  SubtractSignalSettings settings_;
  CMySliderCtrl coefficient_;
};
