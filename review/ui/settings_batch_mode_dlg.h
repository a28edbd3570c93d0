#pragma once
// CSettingsBatchModeDlg: the "Settings - Batch Mode" window (template 877). It chooses the
// automatic run or a Lua script for each folder and saves the choice on "OK".

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "review/batch_mode_settings.h"

class CSettingsBatchModeDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 877;

  explicit CSettingsBatchModeDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;

  // "Settings..." of the automatic run: the main window shows its settings window.
  std::function<void()> openAutoRunSettings;
  const review::BatchModeSettings& Settings() const { return settings_; }

 private:
  void ShowControls();
  void OnMode(std::int32_t mode);
  void OnBackground();
  void OnBrowse();
  void OnOkButton();

  review::BatchModeSettings settings_;
};
