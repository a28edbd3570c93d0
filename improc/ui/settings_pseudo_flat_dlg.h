#pragma once
// CSettingsPseudoFlatDlg: the "Pseudo Flat Settings" window (template 543), a child of the
// Image Calibration window. OK checks the four numbers and writes the file.

#include "foundation/ui/my_dialog.h"
#include "improc/pseudo_flat_settings.h"

class CSettingsPseudoFlatDlg : public CMyDialog {
 public:
  explicit CSettingsPseudoFlatDlg(platform::ui::CWnd* parent);

  const PseudoFlatSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillControls();
  void UpdateControls();
  void SetKeepLevel(bool keep);
  // The first failed range check as its message; null when all four pass.
  const char* Validate() const;

  PseudoFlatSettings settings_;
};
