/*
 * Shows the last stored pixel, and on OK reads both edits into pixel_, stores it and closes, so
 * Pixel() and the file agree.
 */
#include "viewer/ui/custom_object_pixel_dlg.h"

#include "foundation/number_text.h"

using namespace platform::ui;

namespace {

constexpr int kXEdit = 1179, kYEdit = 1167;
constexpr int kOkButton = 1002, kCancelButton = 1049;

}  // namespace

CCustomObjectPixelDlg::CCustomObjectPixelDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kCustomObjectPixelTemplate, parent) {
  AddCommandHandler(kOkButton, [this] { OnOk(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CCustomObjectPixelDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ReadCustomObjectPixel(pixel_);
  SetDlgItemInt(kXEdit, pixel_.x);
  SetDlgItemInt(kYEdit, pixel_.y);
  return true;
}

void CCustomObjectPixelDlg::OnOk() {
  // The leading integer of the text counts: "-12px" gives -12 and "abc" gives 0. Negative values
  // are accepted.
  pixel_.x = ReadLeadingInt(GetDlgItemText(kXEdit));
  pixel_.y = ReadLeadingInt(GetDlgItemText(kYEdit));
  WriteCustomObjectPixel(pixel_);
  EndDialog(IDOK);
}
