#include "review/ui/settings_batch_mode_dlg.h"

#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"

using namespace platform::ui;

namespace {

constexpr int kAutoRunRadio = 1646, kAutoRunSettings = 1972, kLuaRadio = 1647;
constexpr int kScriptEdit = 1184, kBrowse = 1973, kBackground = 1867;
constexpr int kCancel = 1041, kOk = 1002;
constexpr std::size_t kPathMax = 4094;
constexpr const char* kLuaFilter = "Lua script files (*.lua)|*.lua|All Files (*.*)|*.*||";

}  // namespace

CSettingsBatchModeDlg::CSettingsBatchModeDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kAutoRunRadio, [this] { OnMode(0); });
  AddCommandHandler(kLuaRadio, [this] { OnMode(1); });
  AddCommandHandler(kBackground, [this] { OnBackground(); });
  AddCommandHandler(kAutoRunSettings, [this] {
    if (openAutoRunSettings) openAutoRunSettings();
  });
  AddCommandHandler(kBrowse, [this] { OnBrowse(); });
  AddCommandHandler(kCancel, [this] { EndModeless(); });
  AddCommandHandler(kOk, [this] { OnOkButton(); });
}

bool CSettingsBatchModeDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadBatchModeSettings(settings_);
  SetDlgItemText(kScriptEdit, settings_.luaScript);
  ShowControls();
  return true;
}

void CSettingsBatchModeDlg::ShowControls() {
  const bool lua = settings_.mode == 1;
  CheckDlgButton(kAutoRunRadio, settings_.mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kLuaRadio, lua ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kBackground, settings_.background ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kAutoRunSettings)->EnableWindow(settings_.mode == 0);
  for (int id : {kScriptEdit, kBrowse, kBackground}) GetDlgItem(id)->EnableWindow(lua);
}

void CSettingsBatchModeDlg::OnMode(std::int32_t mode) {
  settings_.mode = mode;
  ShowControls();
}

void CSettingsBatchModeDlg::OnBackground() {
  settings_.background = !settings_.background;
  ShowControls();
}

void CSettingsBatchModeDlg::OnBrowse() {
  BrowseForFileIntoEdit(GetDlgItem(kScriptEdit), kLuaFilter);
}

void CSettingsBatchModeDlg::OnOkButton() {
  settings_.luaScript = GetDlgItemText(kScriptEdit).substr(0, kPathMax);
  if (settings_.mode == 1 && settings_.luaScript.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a path to a Lua script", "Error",
                         platform::MB_OK);
    return;
  }
  review::SaveBatchModeSettings(settings_);
  EndModeless();
}
