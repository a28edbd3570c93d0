#include "imagemodel/ui/settings_img_dir_dlg.h"

#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 622;
constexpr int kAdjacentRadio = 1646;
constexpr int kInsideRadio = 1647;
constexpr int kCustomRadio = 1424;
constexpr int kAppendPidCheck = 1356;
constexpr int kAutoLoadCheck = 1204;
constexpr int kCustomFolderEdit = 1136;
constexpr int kBrowseButton = 1133;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;

}  // namespace

CSettingsImgDirDlg::CSettingsImgDirDlg(CSkyloomDlg* main)
    : CMyDialog(kPlacementVersion, kTemplate, MainWindowOf(main)), main_(main) {
  AddCommandHandler(kAdjacentRadio, [this] { SetPlacement(kOutputAdjacent); });
  AddCommandHandler(kInsideRadio, [this] { SetPlacement(kOutputInside); });
  AddCommandHandler(kCustomRadio, [this] { SetPlacement(kOutputCustom); });
  AddCommandHandler(kAppendPidCheck, [this] {
    settings_.appendProcessId = !settings_.appendProcessId;
    Refresh();
  });
  AddCommandHandler(kAutoLoadCheck, [this] {
    settings_.autoLoad = !settings_.autoLoad;
    Refresh();
  });
  AddCommandHandler(kBrowseButton, [this] { OnBrowse(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

CSettingsImgDirDlg& CSettingsImgDirDlg::Open(std::unique_ptr<CSettingsImgDirDlg>& slot,
                                             CSkyloomDlg* main) {
  slot.reset();
  slot = std::make_unique<CSettingsImgDirDlg>(main);
  slot->Create();
  slot->ShowWindow(SW_SHOW);
  return *slot;
}

bool CSettingsImgDirDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadImgDirSettings(settings_);
  shownFolder_ = settings_.customFolder;
  UpdateControls();
  return true;
}

void CSettingsImgDirDlg::UpdateControls() {
  const int placement = settings_.placement;
  CheckDlgButton(kAdjacentRadio, placement == kOutputAdjacent ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kInsideRadio, placement == kOutputInside ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCustomRadio, placement == kOutputCustom ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAppendPidCheck, settings_.appendProcessId ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAutoLoadCheck, settings_.autoLoad ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kCustomFolderEdit, shownFolder_);
  if (CWnd* c = GetDlgItem(kAppendPidCheck)) c->EnableWindow(placement == kOutputInside);
  for (int id : {kCustomFolderEdit, kBrowseButton})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(placement == kOutputCustom);
}

std::string CSettingsImgDirDlg::TypedFolder() const {
  return GetWindowTextNarrow(GetDlgItem(kCustomFolderEdit), kCustomFolderMaxChars + 1);
}

void CSettingsImgDirDlg::Refresh() {
  // A folder typed but not yet taken by OK survives the refresh.
  shownFolder_ = TypedFolder();
  UpdateControls();
}

void CSettingsImgDirDlg::SetPlacement(int placement) {
  settings_.placement = placement;
  Refresh();
}

void CSettingsImgDirDlg::OnBrowse() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::Folder;
  request.title = "Select Directory";
  request.initial = GetDlgItemText(kCustomFolderEdit);
  if (auto chosen = Choose(request)) SetDlgItemText(kCustomFolderEdit, *chosen);
}

void CSettingsImgDirDlg::OnOK() {
  if (settings_.placement == kOutputCustom) {
    settings_.customFolder = TypedFolder();
    if (settings_.customFolder.empty()) {
      platform::MessageBox(GetSafeHwnd(), "Please specify a path to the custom output directory.",
                           "Error", platform::MB_OK);
      return;
    }
  }
  SaveImgDirSettings(settings_);
  CMyDialog::OnOK();
}
