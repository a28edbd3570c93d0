#include "foundation/ui/progress_vizier_dlg.h"

namespace {

constexpr int kTemplate = 287;
constexpr int kText = 1011;
constexpr int kCancelButton = 1041;

}  // namespace

CProgressVizierDlg::CProgressVizierDlg(platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kCancelButton, [this] { cancelled_ = true; });
}

void CProgressVizierDlg::SetStatusText(std::string_view text) {
  SetDlgItemText(kText, text);
}
