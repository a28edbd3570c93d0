/*
 * Asks for a repository's name and folder and keeps both for the caller once OK accepts them. Each
 * change of the name rewrites the folder, so a folder chosen by hand lasts only until the name is
 * edited again.
 */
#include "orbits/ui/add_repo_dlg.h"

#include "foundation/paths.h"
#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 452;
constexpr int kNameEdit = 1324, kDirectoryEdit = 1132, kBrowse = 1133;
constexpr int kOkButton = 1002, kCancelButton = 1041;
// Longer input is cut to these lengths without a message.
constexpr std::size_t kNameMax = 255, kPathMax = 4095;

}  // namespace

CAddRepoDlg::CAddRepoDlg(CWnd* parent) : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddNotifyHandler(kNameEdit, EN_CHANGE, [this] { OnNameChanged(); });
  AddCommandHandler(kBrowse, [this] { BrowseForFolder(GetDlgItem(kDirectoryEdit), nullptr); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

void CAddRepoDlg::OnNameChanged() {
  SetDlgItemText(kDirectoryEdit, DataFolder() + "/repo_" + GetDlgItemText(kNameEdit));
}

void CAddRepoDlg::OnOK() {
  name_ = GetDlgItemText(kNameEdit).substr(0, kNameMax);
  directory_ = GetDlgItemText(kDirectoryEdit).substr(0, kPathMax);
  // The name is tested first, so with both empty only the name is asked for. Both fields are
  // already overwritten when this fails, so they count only after IDOK.
  const char* error = name_.empty()        ? "Please specify a name"
                      : directory_.empty() ? "Please specify a path"
                                           : nullptr;
  if (error) {
    platform::MessageBox(GetSafeHwnd(), error, "Error", platform::MB_OK);
    return;
  }
  EndDialog(IDOK);
}
