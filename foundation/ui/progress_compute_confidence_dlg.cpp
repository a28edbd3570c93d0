#include "foundation/ui/progress_compute_confidence_dlg.h"

#include <string>

#include "platform/messages.h"

namespace {

constexpr int kTemplate = 540;
constexpr int kProgress = 1010;
constexpr int kText = 1011;
constexpr int kCancelButton = 1041;

}  // namespace

CProgressComputeConfidenceDlg::CProgressComputeConfidenceDlg(platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kCancelButton, [this] { cancelled_ = true; });
}

void CProgressComputeConfidenceDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CProgressComputeConfidenceDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  progress_.SetRange32(0, 100);
  progress_.SetPos(0);
  return true;
}

void CProgressComputeConfidenceDlg::OnClose() {
  cancelled_ = true;
  CMyDialog::OnClose();
}

void CProgressComputeConfidenceDlg::ShowTrack(int trackNumber, int trackCount) {
  std::string text = "Track " + std::to_string(trackNumber) + "/" + std::to_string(trackCount);
  platform::RunOnMainThread([&] {
    SetDlgItemText(kText, text);
    progress_.SetRange32(0, trackCount);
    progress_.SetPos(trackNumber - 1);
  });
}
