#pragma once
// CSatIDDlg: the "Sat ID Settings" window (template 379). It shows the stored path of sat_id and
// its three options; OK stores them, Cancel leaves the file as it was.

#include <memory>

#include "foundation/ui/my_dialog.h"
#include "orbits/sat_id_settings.h"

class CSatIDDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersion = 0x1ffff;

  explicit CSatIDDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  const SatIdSettings& Settings() const { return settings_; }

 private:
  void ShowSettings();
  void OnOkButton();

  SatIdSettings settings_;
};

// The Settings menu's "Sat ID": a new window in place of an open one.
CSatIDDlg* OpenSatIdSettings(std::unique_ptr<CSatIDDlg>& slot, platform::ui::CWnd* parent);
