/*
 * Asks the results window for the observations of a typed comet name and keeps a history of such
 * names. OnDownload stores the name, disables its button and hands the request over;
 * DownloadEnded, called from outside once the answer is there, enables the button again.
 */
#include "comets/ui/comet_lookup_dlg.h"

#include "comets/comet_lookup_history.h"
#include "comets/ui/comet_object_dlg.h"
#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr std::size_t kMostNameChars = 254;

}  // namespace

CCometLookupDlg::CCometLookupDlg(CWnd* parent, Results results)
    : CMyDialog(kPlacementVersion, kTemplate, parent), results_(std::move(results)) {
  AddCommandHandler(kDownload, [this] { OnDownload(); });
}

bool CCometLookupDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  history_ = LoadCometLookupHistory();
  FillCombo();
  return true;
}

void CCometLookupDlg::FillCombo() {
  auto* combo = Item<CComboBox>(kName);
  combo->ResetContent();
  for (const std::string& name : history_) combo->AddString(name);
  // The edit gets the newest name. After OnDownload has put the typed name first, refilling the
  // combo therefore leaves that name in place.
  if (!history_.empty()) SetDlgItemText(kName, history_.front());
}

void CCometLookupDlg::OnDownload() {
  const std::string name = GetWindowTextNarrow(GetDlgItem(kName), kMostNameChars);
  if (name.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify an object name", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  // Stored before the request is made, so a name whose lookup fails is remembered as well.
  PutFirst(history_, name);
  SaveCometLookupHistory(history_);
  FillCombo();
  GetDlgItem(kDownload)->EnableWindow(false);
  SetDlgItemText(kDownload, "Downloading...");
  CCometObjectDlg* results = results_ ? results_() : nullptr;
  if (!results) return;
  results->SetRequest(name, 1);
  results->RequestObject(name, 1);
}

void CCometLookupDlg::DownloadEnded() {
  GetDlgItem(kDownload)->EnableWindow(true);
  SetDlgItemText(kDownload, "Download");
}
