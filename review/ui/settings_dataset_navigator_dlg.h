#pragma once
// CSettingsDatasetNavigatorDlg: the "Settings - Dataset Navigator" window (template 800). The
// switches change the window's record only; Save writes it. The buttons switch is also handed
// to the navigator at once, and Cancel hands it the saved value again.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "review/dataset_navigator_settings.h"

class CSettingsDatasetNavigatorDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 800;
  static constexpr int kPlacementVersionSettingsDatasetNavigator = 0x1ffff;

  // applyButtons: the navigator shows or hides its action buttons.
  CSettingsDatasetNavigatorDlg(std::function<void(bool)> applyButtons, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  // Cancel, Escape and the close box: the navigator gets the saved buttons switch back.
  void OnCancel() override;
  const review::DatasetNavigatorSettings& Settings() const { return settings_; }

 private:
  void ShowChecks();
  void OnBrowse();
  void OnButtonsSwitch();
  void OnSave();
  void ApplySavedButtons();

  std::function<void(bool)> applyButtons_;
  review::DatasetNavigatorSettings settings_;
};
