#include "review/ui/settings_monitor_queue_dlg.h"

#include <cstdlib>
#include <string>

#include "foundation/ui/file_choosers.h"
#include "platform/ui/controls.h"

using namespace platform::ui;

namespace {

constexpr int kAutoRunRadio = 1646, kLuaRadio = 1647, kScriptEdit = 1184, kBrowse = 1133;
constexpr int kBackground = 1867, kIgnore = 1868, kSplit = 1869;
constexpr int kReadyDelay = 1180, kMinimum = 1183, kThreshold = 1181, kPerPart = 1182;
constexpr int kDefaults = 1130, kCancel = 1041, kOk = 1002;
constexpr std::size_t kPathMax = 4094;
constexpr const char* kLuaFilter = "Lua script files (*.lua)|*.lua|All Files (*.*)|*.*||";

int Checked(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

// The standard library's conversion: text that is no number gives 0.
std::int32_t ReadInt(const std::string& text) {
  return static_cast<std::int32_t>(std::atoi(text.c_str()));
}

}  // namespace

CSettingsMonitorQueueDlg::CSettingsMonitorQueueDlg(CWnd* parent)
    : CMyDialog(kPlacementVersionMonitorQueueSettings, kTemplate, parent) {
  AddCommandHandler(kAutoRunRadio, [this] { OnMode(0); });
  AddCommandHandler(kLuaRadio, [this] { OnMode(1); });
  AddCommandHandler(kBackground, [this] { OnToggle(settings_.background); });
  AddCommandHandler(kIgnore, [this] { OnToggle(settings_.ignoreSmall); });
  AddCommandHandler(kSplit, [this] { OnToggle(settings_.splitLarge); });
  AddCommandHandler(kBrowse, [this] { OnBrowse(); });
  AddCommandHandler(kDefaults, [this] { OnDefaults(); });
  AddCommandHandler(kCancel, [this] { Close(); });
  AddCommandHandler(kOk, [this] { OnOkButton(); });
}

bool CSettingsMonitorQueueDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadMonitorQueueSettings(settings_);
  ShowRecord();
  return true;
}

void CSettingsMonitorQueueDlg::ShowRecord() {
  SetDlgItemText(kReadyDelay, std::to_string(settings_.readyDelay));
  SetDlgItemText(kMinimum, std::to_string(settings_.minimumImages));
  SetDlgItemText(kThreshold, std::to_string(settings_.splitThreshold));
  SetDlgItemText(kPerPart, std::to_string(settings_.imagesPerPart));
  SetDlgItemText(kScriptEdit, settings_.luaScript);
  ShowChecks();
}

void CSettingsMonitorQueueDlg::ShowChecks() {
  const bool lua = settings_.mode != 0;
  CheckDlgButton(kAutoRunRadio, Checked(!lua));
  CheckDlgButton(kLuaRadio, Checked(lua));
  CheckDlgButton(kBackground, Checked(settings_.background));
  CheckDlgButton(kIgnore, Checked(settings_.ignoreSmall));
  CheckDlgButton(kSplit, Checked(settings_.splitLarge));
  for (int id : {kScriptEdit, kBrowse, kBackground}) GetDlgItem(id)->EnableWindow(lua);
  GetDlgItem(kMinimum)->EnableWindow(settings_.ignoreSmall);
  GetDlgItem(kThreshold)->EnableWindow(settings_.splitLarge);
  GetDlgItem(kPerPart)->EnableWindow(settings_.splitLarge);
}

void CSettingsMonitorQueueDlg::OnMode(std::int32_t mode) {
  settings_.mode = mode;
  ShowChecks();
}

void CSettingsMonitorQueueDlg::OnToggle(bool& flag) {
  flag = !flag;
  ShowChecks();
}

void CSettingsMonitorQueueDlg::OnBrowse() {
  BrowseForFileIntoEdit(GetDlgItem(kScriptEdit), kLuaFilter);
}

void CSettingsMonitorQueueDlg::OnDefaults() {
  review::ApplyMonitorQueueDefaults(settings_);
  settings_.luaScript = GetDlgItemText(kScriptEdit).substr(0, kPathMax);
  ShowRecord();
}

void CSettingsMonitorQueueDlg::OnOkButton() {
  settings_.readyDelay = ReadInt(GetDlgItemText(kReadyDelay));
  settings_.minimumImages = ReadInt(GetDlgItemText(kMinimum));
  settings_.splitThreshold = ReadInt(GetDlgItemText(kThreshold));
  settings_.imagesPerPart = ReadInt(GetDlgItemText(kPerPart));
  settings_.luaScript = GetDlgItemText(kScriptEdit).substr(0, kPathMax);
  review::MonitorQueueSettings* monitor = monitorRecord ? monitorRecord() : nullptr;
  if (monitor) settings_.watchedFolder = monitor->watchedFolder;
  review::SaveMonitorQueueSettings(settings_);
  if (monitor) *monitor = settings_;
  Close();
}

void CSettingsMonitorQueueDlg::Close() {
  DestroyWindow();
}
