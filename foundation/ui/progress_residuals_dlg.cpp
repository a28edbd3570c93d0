#include "foundation/ui/progress_residuals_dlg.h"

#include <algorithm>
#include <string>

#include "platform/messages.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 311;
constexpr int kProgress = 1374;
constexpr int kText = 1011;
constexpr int kCancelButton = 1041;
constexpr int kAbortingText = 1375;

}  // namespace

CProgressResidualsDlg::CProgressResidualsDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kCancelButton, [this] { OnCancelButton(); });
}

void CProgressResidualsDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CProgressResidualsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  progress_.SetRange32(0, 1);
  progress_.SetPos(0);
  cancelled_ = false;
  GetDlgItem(kAbortingText)->ShowWindow(SW_HIDE);
  return true;
}

void CProgressResidualsDlg::ShowCount(int index, int count) {
  std::string text = std::to_string(index + 1) + "/" + std::to_string(count);
  platform::RunOnMainThread([&] {
    progress_.SetRange32(0, count);
    progress_.SetPos(std::min(index, count));
    SetDlgItemText(kText, text);
  });
}

void CProgressResidualsDlg::OnCancelButton() {
  cancelled_ = true;
  GetDlgItem(kAbortingText)->ShowWindow(SW_SHOW);
}
