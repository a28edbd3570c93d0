#pragma once
// CFindTrackRADECDlg: the modal "Find Track by RA/Dec" window (template 783). It asks for an
// image number and a sky position, sexagesimal or decimal, and remembers them.

#include "foundation/ui/my_dialog.h"
#include "review/find_track_settings.h"

constexpr int kFindTrackRaDecTemplate = 783;

class CFindTrackRADECDlg : public CMyDialog {
 public:
  explicit CFindTrackRADECDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  // After OK: the image number, RA and Dec in degrees and their parts.
  const review::FindTrackRaDecSettings& Result() const { return settings_; }

 private:
  void ShowFields();
  void OnOkSexagesimal();  // 1003
  void OnOkDecimal();      // 1004
  void SaveAndClose();

  review::FindTrackRaDecSettings settings_;
};
