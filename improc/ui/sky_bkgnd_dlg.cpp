#include "improc/ui/sky_bkgnd_dlg.h"

#include "shell/skyloom_dlg.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 678;
constexpr int kExcludeZeroCheck = 1336;
constexpr int kQuadrantsCheck = 1204;
constexpr int kLowestRadio = 1646;
constexpr int kSecondLowestRadio = 1647;
constexpr int kOutliersCheck = 1205;
constexpr int kMedianRadio = 1150;
constexpr int kMeanRadio = 1466;
constexpr int kRestoreDefaultsButton = 1490;
constexpr int kOkButton = 1002;

int Checked(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CSkyBkgndDlg::CSkyBkgndDlg(CSkyloomDlg* main, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), main_(main) {
  AddCommandHandler(kExcludeZeroCheck, [this] {
    Change([](SkyBackgroundSettings& s) { s.excludeZeroSamples = !s.excludeZeroSamples; });
  });
  AddCommandHandler(kQuadrantsCheck, [this] {
    Change([](SkyBackgroundSettings& s) { s.useQuadrants = !s.useQuadrants; });
  });
  AddCommandHandler(kLowestRadio,
                    [this] { Change([](SkyBackgroundSettings& s) { s.quadrantChoice = 0; }); });
  AddCommandHandler(kSecondLowestRadio,
                    [this] { Change([](SkyBackgroundSettings& s) { s.quadrantChoice = 1; }); });
  AddCommandHandler(kOutliersCheck, [this] {
    Change([](SkyBackgroundSettings& s) { s.removeOutliers = !s.removeOutliers; });
  });
  AddCommandHandler(kMedianRadio,
                    [this] { Change([](SkyBackgroundSettings& s) { s.statistic = 0; }); });
  AddCommandHandler(kMeanRadio,
                    [this] { Change([](SkyBackgroundSettings& s) { s.statistic = 1; }); });
  AddCommandHandler(kRestoreDefaultsButton,
                    [this] { Change([](SkyBackgroundSettings& s) { s = {}; }); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CSkyBkgndDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadSkyBackgroundSettings(settings_);
  UpdateControls();
  return true;
}

void CSkyBkgndDlg::Change(void (*edit)(SkyBackgroundSettings&)) {
  edit(settings_);
  SaveSkyBackgroundSettings();
  UpdateControls();
}

void CSkyBkgndDlg::SaveSkyBackgroundSettings() {
  if (main_) main_->skyBackgroundSettings = settings_;
  ::SaveSkyBackgroundSettings(settings_);
}

void CSkyBkgndDlg::UpdateControls() {
  CheckDlgButton(kExcludeZeroCheck, Checked(settings_.excludeZeroSamples));
  CheckDlgButton(kQuadrantsCheck, Checked(settings_.useQuadrants));
  CheckDlgButton(kOutliersCheck, Checked(settings_.removeOutliers));
  CheckRadioButton(kLowestRadio, kSecondLowestRadio,
                   settings_.quadrantChoice == 1 ? kSecondLowestRadio : kLowestRadio);
  CheckDlgButton(kMedianRadio, Checked(settings_.statistic == 0));
  CheckDlgButton(kMeanRadio, Checked(settings_.statistic == 1));
  for (int id : {kLowestRadio, kSecondLowestRadio})
    if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(settings_.useQuadrants);
}

CSkyBkgndDlg* OpenSkyBkgnd(std::unique_ptr<CSkyBkgndDlg>& slot, CSkyloomDlg* main, CWnd* parent) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace,
                        [main, parent] { return std::make_unique<CSkyBkgndDlg>(main, parent); });
}
