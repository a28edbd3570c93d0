#pragma once
// CSettingsArtSatMatchDlg: the "ArtSat Match Configuration" window (template 779). It edits a
// copy of the match settings; OK writes the settings file, Cancel leaves it as it was.

#include "foundation/ui/my_dialog.h"
#include "satellites/artsat_match_settings.h"

class CSettingsArtSatMatchDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionArtSatMatch = 0x2000a;

  explicit CSettingsArtSatMatchDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  const ArtSatMatchSettings& Settings() const { return settings_; }

 private:
  void ShowChecks();
  void ShowValues();
  void OnToggle(std::uint8_t& flag);
  void CopyEdits(const int (&from)[4], const int (&to)[4]);
  void OnDefaults();
  void OnOkButton();

  ArtSatMatchSettings settings_;
};
