/*
 * Offers one sky position in two forms and hands back degrees. settings_ carries both: opening
 * loads it and fills the edits of both forms, and each OK reads only its own edits, derives the
 * other form from them and ends in Accept. The order matters, since Ra() and Dec() and the stored
 * record must already hold the derived values when the window closes.
 */
#include "viewer/ui/custom_object_dlg.h"

#include <cmath>
#include <string>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"

using namespace platform::ui;

namespace {

constexpr int kRaHoursEdit = 1139, kRaMinutesEdit = 1140, kRaSecondsEdit = 1141;
constexpr int kDecDegreesEdit = 1142, kDecMinutesEdit = 1143, kDecSecondsEdit = 1144;
constexpr int kRaEdit = 1293, kDecEdit = 1294;
constexpr int kOkSexagesimal = 1002, kOkDecimal = 1003, kCancelButton = 1041;

}  // namespace

CCustomObjectDlg::CCustomObjectDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kCustomObjectTemplate, parent) {
  AddCommandHandler(kOkSexagesimal, [this] { OnOkSexagesimal(); });
  AddCommandHandler(kOkDecimal, [this] { OnOkDecimal(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CCustomObjectDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ReadCustomObjectSettings(settings_);
  CustomObjectSettings& s = settings_;
  SetDlgItemText(kRaEdit, PrintfText("%f", s.ra));
  SetDlgItemText(kDecEdit, PrintfText("%f", s.dec));
  SetDlgItemText(kRaHoursEdit, PrintfText("%.0f", s.raHours));
  SetDlgItemText(kRaMinutesEdit, PrintfText("%.0f", s.raMinutes));
  SetDlgItemText(kRaSecondsEdit, PrintfText("%.3f", s.raSeconds));
  // The sign lives in decNegative alone. With the degrees as a magnitude, the format below writes
  // the minus once, and -0 degrees can still be shown as "-0".
  s.decDegrees = std::fabs(s.decDegrees);
  SetDlgItemText(kDecDegreesEdit, PrintfText(s.decNegative ? "-%.0f" : "%.0f", s.decDegrees));
  SetDlgItemText(kDecMinutesEdit, PrintfText("%.0f", s.decMinutes));
  SetDlgItemText(kDecSecondsEdit, PrintfText("%.3f", s.decSeconds));
  return true;
}

void CCustomObjectDlg::OnOkSexagesimal() {
  auto number = [this](int id) { return ReadLeadingDouble(GetDlgItemText(id)); };
  CustomObjectSettings& s = settings_;
  s.raHours = number(kRaHoursEdit);
  s.raMinutes = number(kRaMinutesEdit);
  s.raSeconds = number(kRaSecondsEdit);
  s.decDegrees = number(kDecDegreesEdit);
  s.decMinutes = number(kDecMinutesEdit);
  s.decSeconds = number(kDecSecondsEdit);
  // The sign comes from the text, because "-00" reads as a zero that no comparison tells from plus
  // zero. So -00 30 00 gives -0.5 degrees and not 0.5.
  s.decNegative = GetDlgItemText(kDecDegreesEdit).starts_with('-') ? 1 : 0;
  ApplySexagesimalParts(s);
  Accept();
}

void CCustomObjectDlg::OnOkDecimal() {
  settings_.ra = ReadLeadingDouble(GetDlgItemText(kRaEdit));
  settings_.dec = ReadLeadingDouble(GetDlgItemText(kDecEdit));
  ApplyDecimalPosition(settings_);
  Accept();
}

// Both OK handlers end here, after settings_ has been brought to one position in both forms.
void CCustomObjectDlg::Accept() {
  WriteCustomObjectSettings(settings_);
  EndDialog(IDOK);
}
