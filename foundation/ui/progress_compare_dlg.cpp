#include "foundation/ui/progress_compare_dlg.h"

#include <string>

#include "platform/messages.h"

namespace {

constexpr int kTemplate = 165;
constexpr int kProgress = 1137;
constexpr int kText = 1011;
constexpr int kCancelButton = 1041;

}  // namespace

CProgressCompareDlg::CProgressCompareDlg(platform::ui::CWnd* owner)
    : CMyDialog(kPlacementVersion, kTemplate, owner) {
  AddCommandHandler(kCancelButton, [this] { cancelled_ = true; });
  Create();
}

void CProgressCompareDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CProgressCompareDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  progress_.SetRange32(0, 100);
  progress_.SetPos(0);
  return true;
}

void CProgressCompareDlg::ShowPercent(int percent) {
  std::string text = "Comparing tracks with MPCORB database..." + std::to_string(percent) + "%";
  platform::RunOnMainThread([&] {
    SetDlgItemText(kText, text);
    progress_.SetPos(percent);
  });
}
