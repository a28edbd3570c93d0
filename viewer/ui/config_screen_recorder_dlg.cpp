/*
 * Takes a program path by typing or browsing and stores it on OK. The edit's text is the only
 * working state: opening fills it from the stored path, Browse rewrites it, and OnOK reads it back
 * and is the one place that writes.
 */
#include "viewer/ui/config_screen_recorder_dlg.h"

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "viewer/recorder_settings.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 639;
constexpr int kPathEdit = 1132;
constexpr int kBrowseButton = 1133;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;

}  // namespace

CConfigScreenRecorderDlg::CConfigScreenRecorderDlg(CWnd* parent) : CDialog(kTemplate, parent) {
  AddCommandHandler(kBrowseButton, [this] { OnBrowse(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CConfigScreenRecorderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // With nothing stored the edit opens empty.
  SetDlgItemText(kPathEdit, ReadScreenRecorderPath().value_or(""));
  return true;
}

void CConfigScreenRecorderDlg::OnBrowse() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::OpenFile;
  request.filter = "Programs (*)|*|All Files (*.*)|*.*||";
  request.initial = GetDlgItemText(kPathEdit);
  // A chooser that gives no path leaves the edit as it was.
  if (const auto chosen = Choose(request)) SetDlgItemText(kPathEdit, *chosen);
}

void CConfigScreenRecorderDlg::OnOK() {
  std::string path = GetDlgItemText(kPathEdit);
  // A path of kScreenRecorderConfBytes bytes or more is cut to one byte less than that, before it
  // is tested or stored.
  if (path.size() >= kScreenRecorderConfBytes) path.resize(kScreenRecorderConfBytes - 1);
  if (path.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify path to screen recorder", "Error",
                         platform::MB_OK);
    return;
  }
  // After a failed write the window stays open with the typed text, so OK can be pressed again.
  if (!WriteScreenRecorderPath(path)) {
    platform::MessageBox(GetSafeHwnd(), CouldNotWriteText(DataFolderFile(kScreenRecorderConfFile)),
                         "Error", platform::MB_OK);
    return;
  }
  EndDialog(IDOK);
}
