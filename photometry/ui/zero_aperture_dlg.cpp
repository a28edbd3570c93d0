/*
 * Shows the saved radius range in two edit fields. The create command reads both back, and only a
 * range that passes the check is saved and then measured.
 */
#include "photometry/ui/zero_aperture_dlg.h"

#include "foundation/printf_text.h"
#include "platform/message_box.h"

CZeroApertureDlg::CZeroApertureDlg(ZeroApertureMeasure measure, platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), measure_(std::move(measure)) {
  AddCommandHandler(kCreate, [this] { OnCreate(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
}

bool CZeroApertureDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadZeroApertureSettings();
  SetDlgItemText(kMin, PrintfText("%i", settings_.minAperture));
  SetDlgItemText(kMax, PrintfText("%i", settings_.maxAperture));
  return true;
}

void CZeroApertureDlg::OnCreate() {
  settings_.minAperture = ReadDialogInteger(GetDlgItemText(kMin).substr(0, 1023));
  settings_.maxAperture = ReadDialogInteger(GetDlgItemText(kMax).substr(0, 1023));
  // A refused range stays in settings_ but never reaches the file, and lastCount_ keeps its
  // earlier value.
  if (const std::string refusal = CheckZeroApertureRange(settings_); !refusal.empty()) {
    platform::MessageBox(GetSafeHwnd(), refusal, "Error", platform::MB_OK);
    return;
  }
  SaveZeroApertureSettings(settings_);
  // Calling an empty std::function throws, so without a measure the count is 0.
  lastCount_ = measure_ ? RunZeroApertureSeries(settings_, measure_) : 0;
}
