#include "improc/ui/settings_pseudo_flat_dlg.h"

#include "foundation/number_text.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 543;
constexpr int kKeepLevelRadio = 1613;
constexpr int kNewLevelRadio = 1614;
constexpr int kLevelEdit = 1240;
constexpr int kLevelLabels[] = {1241, 1242};
constexpr int kOrderEdit = 1239;
constexpr int kWindowEdit = 1324;
constexpr int kPassesEdit = 1238;
constexpr int kLoadDefaultsButton = 1130;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;

}  // namespace

CSettingsPseudoFlatDlg::CSettingsPseudoFlatDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kKeepLevelRadio, [this] { SetKeepLevel(true); });
  AddCommandHandler(kNewLevelRadio, [this] { SetKeepLevel(false); });
  AddCommandHandler(kLoadDefaultsButton, [this] {
    settings_ = {};
    FillControls();
  });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CSettingsPseudoFlatDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = {};
  LoadPseudoFlatSettings(settings_);
  FillControls();
  return true;
}

void CSettingsPseudoFlatDlg::FillControls() {
  SetDlgItemInt(kLevelEdit, settings_.newBackgroundLevel);
  SetDlgItemInt(kOrderEdit, settings_.orderStatistic);
  SetDlgItemInt(kWindowEdit, settings_.windowWidth);
  SetDlgItemInt(kPassesEdit, settings_.passes);
  UpdateControls();
}

void CSettingsPseudoFlatDlg::UpdateControls() {
  const bool keep = settings_.keepBackgroundLevel;
  CheckRadioButton(kKeepLevelRadio, kNewLevelRadio, keep ? kKeepLevelRadio : kNewLevelRadio);
  if (CWnd* edit = GetDlgItem(kLevelEdit)) edit->EnableWindow(!keep);
  for (int id : kLevelLabels)
    if (CWnd* label = GetDlgItem(id)) label->EnableWindow(!keep);
}

void CSettingsPseudoFlatDlg::SetKeepLevel(bool keep) {
  settings_.keepBackgroundLevel = keep;
  UpdateControls();
}

const char* CSettingsPseudoFlatDlg::Validate() const {
  if (settings_.windowWidth < 1 || settings_.windowWidth > 50)
    return "Window width must be between 1 and 50";
  if (settings_.passes < 1 || settings_.passes > 10)
    return "Number of passes must be between 1 and 10";
  if (settings_.orderStatistic < 0 || settings_.orderStatistic > 100)
    return "Order statistic must be between 0 and 100";
  if (settings_.newBackgroundLevel < 0 || settings_.newBackgroundLevel > 65535)
    return "Desired background level must be between 0 and 65535";
  return nullptr;
}

void CSettingsPseudoFlatDlg::OnOK() {
  settings_.windowWidth = ReadLeadingInt(GetDlgItemText(kWindowEdit));
  settings_.passes = ReadLeadingInt(GetDlgItemText(kPassesEdit));
  settings_.orderStatistic = ReadLeadingInt(GetDlgItemText(kOrderEdit));
  settings_.newBackgroundLevel = ReadLeadingInt(GetDlgItemText(kLevelEdit));
  if (const char* problem = Validate()) {
    platform::MessageBox(GetSafeHwnd(), problem, "Error", platform::MB_OK);
    return;
  }
  SavePseudoFlatSettings(settings_);
  CMyDialog::OnOK();
}
