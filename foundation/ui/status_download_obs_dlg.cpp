/*
 * Shows how far a download has come, driven by status messages sent to the window. One handler
 * sorts them by wParam into bar position, label and counts, and keeps label and counts so that the
 * caption can be rebuilt when either count changes. The abort button answers through a flag that
 * the download can poll.
 */
#include "foundation/ui/status_download_obs_dlg.h"

namespace {

constexpr int kTemplate = 442;
constexpr int kProgress = 1395;
constexpr int kAbortButton = 1396;
constexpr std::size_t kMaxLabel = 4095;

enum StatusCommand { kPercent = 0, kLabel = 1, kCurrent = 2, kTotal = 3 };

}  // namespace

CStatusDownloadObsDlg::CStatusDownloadObsDlg(platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  // Only the flag changes here; the button does not close the window.
  AddCommandHandler(kAbortButton, [this] { abort_ = true; });
  AddMessageHandler(kStatusMessage, [this](platform::Message& m) { return OnDownloadStatus(m); });
}

void CStatusDownloadObsDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CStatusDownloadObsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  progress_.SetRange32(0, 100);
  progress_.SetPos(0);
  return true;
}

platform::LRESULT CStatusDownloadObsDlg::OnDownloadStatus(platform::Message& m) {
  switch (m.wParam) {
    case kPercent:
      progress_.SetPos(static_cast<int>(m.lParam));
      break;
    case kLabel:
      if (m.text) SetLabel(*m.text);
      break;
    case kCurrent:
      current_ = static_cast<std::int32_t>(m.lParam);
      UpdateCaption();
      break;
    case kTotal:
      total_ = static_cast<std::int32_t>(m.lParam);
      UpdateCaption();
      break;
  }
  return 0;
}

void CStatusDownloadObsDlg::SetLabel(const std::string& text) {
  label_ = text.substr(0, kMaxLabel);
  // The bare label replaces the whole caption; the counts come back with the next count message,
  // as in "Obs [3/10]".
  SetWindowText(label_);
}

void CStatusDownloadObsDlg::UpdateCaption() {
  SetWindowText(label_ + " [" + std::to_string(current_) + "/" + std::to_string(total_) + "]");
}
