#pragma once
// CSkyBkgndDlg: the "Sky Background" window (template 678). Every change goes at once to the
// main dialog's copy and to the file.

#include <memory>

#include "foundation/ui/my_dialog.h"
#include "improc/sky_background_settings.h"

class CSkyloomDlg;

class CSkyBkgndDlg : public CMyDialog {
 public:
  CSkyBkgndDlg(CSkyloomDlg* main, platform::ui::CWnd* parent);

  const SkyBackgroundSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;

 private:
  void Change(void (*edit)(SkyBackgroundSettings&));
  void SaveSkyBackgroundSettings();
  void UpdateControls();

  CSkyloomDlg* main_;
  SkyBackgroundSettings settings_;
};

// Replaces the window held in slot (if any) with a new one, created and shown.
CSkyBkgndDlg* OpenSkyBkgnd(std::unique_ptr<CSkyBkgndDlg>& slot, CSkyloomDlg* main,
                           platform::ui::CWnd* parent);
