#include "foundation/ui/progress_generic_dlg.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kTemplate = 333;
constexpr int kProgress = 1010;
constexpr int kText = 1011;
constexpr int kAbortButton = 1396;

}  // namespace

CProgressGenericDlg::CProgressGenericDlg(platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kAbortButton, [this] { OnAbort(); });
}

void CProgressGenericDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CProgressGenericDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  progress_.SetRange32(rangeMin_, rangeMax_);
  progress_.SetPos(position_);
  return true;
}

void CProgressGenericDlg::SetRangeLow(std::int32_t minimum) {
  rangeMin_ = minimum;
  progress_.SetRange32(rangeMin_, rangeMax_);
}

void CProgressGenericDlg::SetRangeHigh(std::int32_t maximum) {
  rangeMax_ = maximum;
  progress_.SetRange32(rangeMin_, rangeMax_);
}

void CProgressGenericDlg::SetPosition(std::int32_t value, bool neverBack) {
  position_ = neverBack ? std::max(position_, value) : value;
  progress_.SetPos(position_);
  SetDlgItemText(kText, std::to_string(position_) + "/" + std::to_string(rangeMax_));
}
