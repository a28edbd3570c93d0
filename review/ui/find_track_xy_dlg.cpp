#include "review/ui/find_track_xy_dlg.h"

#include "foundation/number_text.h"

using namespace platform::ui;

namespace {

constexpr int kImageEdit = 1324, kXEdit = 1179, kYEdit = 1167;
constexpr int kOkButton = 1002, kCancelButton = 1041;

}  // namespace

CFindTrackXYDlg::CFindTrackXYDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kFindTrackXYTemplate, parent) {
  AddCommandHandler(kOkButton, [this] { ApplyFields(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CFindTrackXYDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadFindTrackXYSettings(settings_);
  SetDlgItemInt(kImageEdit, settings_.image);
  SetDlgItemInt(kXEdit, settings_.x);
  SetDlgItemInt(kYEdit, settings_.y);
  return true;
}

void CFindTrackXYDlg::ApplyFields() {
  settings_.image = ReadLeadingInt(GetDlgItemText(kImageEdit));
  settings_.x = ReadLeadingInt(GetDlgItemText(kXEdit));
  settings_.y = ReadLeadingInt(GetDlgItemText(kYEdit));
  review::SaveFindTrackXYSettings(settings_);
  EndDialog(IDOK);
}
