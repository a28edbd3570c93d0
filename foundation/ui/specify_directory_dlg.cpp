/*
 * Asks the user for one folder path. The edit field starts with the stored path, browsing or
 * typing changes it, and OK stores it and ends the dialog. Ask wraps the whole run, so its caller
 * gets a path only after OK.
 */
#include "foundation/ui/specify_directory_dlg.h"

#include "foundation/ui/file_choosers.h"

#include "foundation/specify_directory_file.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 448;
constexpr int kPathEdit = 1180;
constexpr int kBrowseButton = 1133;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;

}  // namespace

CSpecifyDirectoryDlg::CSpecifyDirectoryDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kBrowseButton, [this] { OnBrowse(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

std::optional<std::string> CSpecifyDirectoryDlg::Ask(CWnd* parent) {
  CSpecifyDirectoryDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return std::nullopt;
  return dlg.GetPath();
}

bool CSpecifyDirectoryDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  path_ = LoadSpecifyDirectoryPath();
  SetDlgItemText(kPathEdit, path_);
  return true;
}

void CSpecifyDirectoryDlg::OnBrowse() {
  BrowseForFolder(GetDlgItem(kPathEdit), &path_);
}

void CSpecifyDirectoryDlg::OnOK() {
  // The cut keeps the path one byte shorter than the field size. It comes before the test for
  // emptiness and the save, so GetPath and the stored file get the same text.
  path_ = GetDlgItemText(kPathEdit).substr(0, kSpecifyDirectoryFieldSize - 1);
  if (path_.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a path", "Error", platform::MB_OK);
    return;
  }
  SaveSpecifyDirectoryPath(path_);
  EndDialog(IDOK);
}
