/*
 * Turns a slider position or a typed number into one magnitude offset and passes it on through
 * apply_ at each change. offset_ is the value that counts: the slider handlers set it and rewrite
 * the edit, while typing sets it and moves the slider.
 */
#include "photometry/ui/photo_mag_offset_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/printf_text.h"

using namespace platform::ui;

namespace {

constexpr int kSliderMin = 0, kSliderMax = 1000;
constexpr double kOffsetMin = -5.0, kOffsetMax = 5.0;

void SliderDoubleClicked(CWnd* owner, unsigned, Point) {
  static_cast<CPhotoMagOffsetDlg*>(owner)->OnSliderDoubleClick();
}

void EditKeyReleased(CWnd* owner, int, int, unsigned) {
  static_cast<CPhotoMagOffsetDlg*>(owner)->OnEditKeyUp();
}

// Maps 0..1000 linearly to -5..+5, 0.01 per step: 500 gives 0 and 750 gives 2.5.
double OffsetAt(int position) {
  return double(position) / (kSliderMax - kSliderMin) * (kOffsetMax - kOffsetMin) + kOffsetMin;
}

}  // namespace

CPhotoMagOffsetDlg::CPhotoMagOffsetDlg(CWnd* parent, std::function<void(double)> apply)
    : CMyDialog(kPlacementVersion, kTemplate, parent), apply_(std::move(apply)) {
}

void CPhotoMagOffsetDlg::DoDataExchange() {
  BindControl(kEdit, edit_);
  BindControl(kSlider, slider_);
}

bool CPhotoMagOffsetDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  slider_.SetRange(kSliderMin, kSliderMax);
  slider_.SetPos(SliderPosition());
  slider_.SetDblClkCallback(this, SliderDoubleClicked);
  edit_.SetKeyUpCallback(this, EditKeyReleased);
  ShowOffset();
  return true;
}

// The inverse of OffsetAt, clamped to the slider's range. A typed 7 puts the slider at 1000 while
// offset_ stays 7.
int CPhotoMagOffsetDlg::SliderPosition() const {
  const double p = (offset_ - kOffsetMin) / (kOffsetMax - kOffsetMin) * kSliderMax;
  return static_cast<int>(std::clamp(p, double(kSliderMin), double(kSliderMax)));
}

void CPhotoMagOffsetDlg::ShowOffset() {
  SetDlgItemText(kEdit, PrintfText("%.2f", offset_));
}

void CPhotoMagOffsetDlg::OnHScroll(int, int, CWnd* bar) {
  if (bar != &slider_) return;
  offset_ = OffsetAt(slider_.GetPos());
  ShowOffset();
  if (apply_) apply_(offset_);
}

void CPhotoMagOffsetDlg::OnSliderDoubleClick() {
  slider_.SetPos(kSliderMax / 2);
  offset_ = OffsetAt(kSliderMax / 2);
  ShowOffset();
  if (apply_) apply_(offset_);
}

// The edit is not rewritten here, as that would disturb the typing. Text that does not start with
// a number counts as 0.
void CPhotoMagOffsetDlg::OnEditKeyUp() {
  offset_ = std::atof(GetDlgItemText(kEdit).c_str());
  slider_.SetPos(SliderPosition());
  if (apply_) apply_(offset_);
}

void CPhotoMagOffsetDlg::OnOK() {
  if (apply_) apply_(offset_);
  CMyDialog::OnOK();
}
