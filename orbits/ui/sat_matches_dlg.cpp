#include "orbits/ui/sat_matches_dlg.h"

namespace {

constexpr int kSatMatchesTemplate = 382;
constexpr int kSatMatchesPlacementVersion = 0x1FFFF;

}  // namespace

CSatMatchesDlg::CSatMatchesDlg(platform::ui::CWnd* parent)
    : CResizingDialog(kSatMatchesPlacementVersion, kSatMatchesTemplate, parent) {}

void CSatMatchesDlg::DoDataExchange() {
  BindControl(kTextControl, text_);
}

bool CSatMatchesDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kTextControl, kStretch, kStretch, true);
  return true;
}

void CSatMatchesDlg::ShowText(std::string_view text) {
  SetDlgItemText(kTextControl, text);
}
