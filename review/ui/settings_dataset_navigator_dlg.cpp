#include "review/ui/settings_dataset_navigator_dlg.h"

#include <string>
#include <utility>

#include "foundation/ui/file_choosers.h"

using namespace platform::ui;
using review::DatasetNavigatorSettings;

namespace {

constexpr int kArchiveEdit = 1324;
constexpr int kBrowseButton = 1133;
constexpr int kButtonsCheck = 1383;
constexpr int kSaveButton = 1042;
constexpr int kCancelButton = 1041;
constexpr std::size_t kPathChars = 4095;

struct Switch {
  int id;
  bool DatasetNavigatorSettings::*field;
};
constexpr Switch kSwitches[] = {
    {1867, &DatasetNavigatorSettings::overrideObservatory},
    {1911, &DatasetNavigatorSettings::designationFromTargetName},
    {1205, &DatasetNavigatorSettings::includeParentFolder},
    {kButtonsCheck, &DatasetNavigatorSettings::actionButtons},
};

int Checked(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CSettingsDatasetNavigatorDlg::CSettingsDatasetNavigatorDlg(std::function<void(bool)> applyButtons,
                                                           CWnd* parent)
    : CMyDialog(kPlacementVersionSettingsDatasetNavigator, kTemplate, parent),
      applyButtons_(std::move(applyButtons)) {
  for (const Switch& s : kSwitches) {
    if (s.id == kButtonsCheck) continue;
    AddCommandHandler(s.id, [this, s] {
      settings_.*s.field = !(settings_.*s.field);
      ShowChecks();
    });
  }
  AddCommandHandler(kButtonsCheck, [this] { OnButtonsSwitch(); });
  AddCommandHandler(kBrowseButton, [this] { OnBrowse(); });
  AddCommandHandler(kSaveButton, [this] { OnSave(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CSettingsDatasetNavigatorDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadDatasetNavigatorSettings(settings_);
  SetDlgItemText(kArchiveEdit, settings_.archivePath);
  ShowChecks();
  return true;
}

void CSettingsDatasetNavigatorDlg::ShowChecks() {
  for (const Switch& s : kSwitches) CheckDlgButton(s.id, Checked(settings_.*s.field));
}

void CSettingsDatasetNavigatorDlg::OnBrowse() {
  BrowseForFolder(GetDlgItem(kArchiveEdit), nullptr);
}

void CSettingsDatasetNavigatorDlg::OnButtonsSwitch() {
  settings_.actionButtons = !settings_.actionButtons;
  ShowChecks();
  if (applyButtons_) applyButtons_(settings_.actionButtons);
}

void CSettingsDatasetNavigatorDlg::ApplySavedButtons() {
  DatasetNavigatorSettings saved;
  review::LoadDatasetNavigatorSettings(saved);
  if (applyButtons_) applyButtons_(saved.actionButtons);
}

void CSettingsDatasetNavigatorDlg::OnSave() {
  settings_.archivePath = GetDlgItemText(kArchiveEdit).substr(0, kPathChars);
  review::SaveDatasetNavigatorSettings(settings_);
  ApplySavedButtons();
  CMyDialog::OnOK();
}

void CSettingsDatasetNavigatorDlg::OnCancel() {
  ApplySavedButtons();
  CMyDialog::OnCancel();
}
