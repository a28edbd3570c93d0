#pragma once
// CCalibrateDlg: the modeless "Image Calibration" window (template 329). It edits its own copy
// of the calibration settings; Save Settings and OK store it, OK also starts the calibration
// run when the image manager holds images.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "improc/calibration_settings.h"

class CSkyloomDlg;
class CSettingsPseudoFlatDlg;

class CCalibrateDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionCalibrate = 0x20008;

  CCalibrateDlg(CSkyloomDlg* main, platform::ui::CWnd* parent);
  ~CCalibrateDlg() override;

  const CalibrationSettings& Settings() const { return settings_; }
  bool PerObservatory() const { return perObservatory_; }
  CSettingsPseudoFlatDlg* PseudoFlat() const { return pseudoFlat_.get(); }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  void SetMode(std::int32_t CalibrationSettings::*mode, int value);
  void Toggle(bool CalibrationSettings::*flag);
  void FillControls();
  void UpdateControls();
  void BrowseMaster(std::int32_t mode, int edit);
  void OnPseudoFlatSettings();
  void OnLineFix();
  void OnUniqueToObservatory();
  void OnLoadDefaults();
  // The three paths and the two numbers from their edits, checked; false after an error box.
  bool ReadControls();
  bool ValidateAndSave();

  CSkyloomDlg* main_;
  CalibrationSettings settings_;
  bool perObservatory_ = false;
  std::unique_ptr<CSettingsPseudoFlatDlg> pseudoFlat_;
};
