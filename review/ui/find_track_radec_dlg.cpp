#include "review/ui/find_track_radec_dlg.h"

#include <cmath>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"

using namespace platform::ui;

namespace {

constexpr int kImageEdit = 1324;
constexpr int kRaHours = 1139, kRaMinutes = 1140, kRaSeconds = 1141;
constexpr int kDecDegrees = 1142, kDecMinutes = 1143, kDecSeconds = 1144;
constexpr int kRaDegrees = 1293, kDecDegreesDecimal = 1294;
constexpr int kOkSexagesimal = 1003, kOkDecimal = 1004, kCancelButton = 1041;

}  // namespace

CFindTrackRADECDlg::CFindTrackRADECDlg(CWnd* parent)
    : CMyDialog(kPlacementVersion, kFindTrackRaDecTemplate, parent) {
  AddCommandHandler(kOkSexagesimal, [this] { OnOkSexagesimal(); });
  AddCommandHandler(kOkDecimal, [this] { OnOkDecimal(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CFindTrackRADECDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ShowFields();
  return true;
}

void CFindTrackRADECDlg::ShowFields() {
  review::LoadFindTrackRaDecSettings(settings_);
  const review::FindTrackRaDecSettings& s = settings_;
  SetDlgItemText(kImageEdit, PrintfText("%i", s.image));
  SetDlgItemText(kRaDegrees, PrintfText("%f", s.ra));
  SetDlgItemText(kDecDegreesDecimal, PrintfText("%f", s.dec));
  SetDlgItemText(kRaHours, PrintfText("%.0f", s.raHours));
  SetDlgItemText(kRaMinutes, PrintfText("%.0f", s.raMinutes));
  SetDlgItemText(kRaSeconds, PrintfText("%.3f", s.raSeconds));
  SetDlgItemText(kDecDegrees,
                 PrintfText(s.decNegative ? "-%.0f" : "%.0f", std::fabs(s.decDegrees)));
  SetDlgItemText(kDecMinutes, PrintfText("%.0f", s.decMinutes));
  SetDlgItemText(kDecSeconds, PrintfText("%.3f", s.decSeconds));
}

void CFindTrackRADECDlg::OnOkSexagesimal() {
  review::FindTrackRaDecSettings& s = settings_;
  s.image = ReadLeadingInt(GetDlgItemText(kImageEdit));
  s.raHours = ReadLeadingDouble(GetDlgItemText(kRaHours));
  s.raMinutes = ReadLeadingDouble(GetDlgItemText(kRaMinutes));
  s.raSeconds = ReadLeadingDouble(GetDlgItemText(kRaSeconds));
  const std::string degrees = GetDlgItemText(kDecDegrees);
  s.decDegrees = ReadLeadingDouble(degrees);
  s.decMinutes = ReadLeadingDouble(GetDlgItemText(kDecMinutes));
  s.decSeconds = ReadLeadingDouble(GetDlgItemText(kDecSeconds));
  s.decNegative = !degrees.empty() && degrees.front() == '-' ? 1 : 0;
  const RaDec sky = SexagesimalPartsToDegrees(s.raHours, s.raMinutes, s.raSeconds, s.decDegrees,
                                              s.decMinutes, s.decSeconds, s.decNegative != 0);
  s.ra = sky.ra;
  s.dec = sky.dec;
  SaveAndClose();
}

void CFindTrackRADECDlg::OnOkDecimal() {
  review::FindTrackRaDecSettings& s = settings_;
  s.image = ReadLeadingInt(GetDlgItemText(kImageEdit));
  s.ra = ReadLeadingDouble(GetDlgItemText(kRaDegrees));
  s.dec = ReadLeadingDouble(GetDlgItemText(kDecDegreesDecimal));
  const RaDecFields fields = FormatRaDecFields(s.ra, s.dec);
  s.raHours = ReadLeadingDouble(fields.hours);
  s.raMinutes = ReadLeadingDouble(fields.minutes);
  s.raSeconds = ReadLeadingDouble(fields.seconds);
  s.decDegrees = std::fabs(ReadLeadingDouble(fields.degrees));
  s.decMinutes = ReadLeadingDouble(fields.arcminutes);
  s.decSeconds = ReadLeadingDouble(fields.arcseconds);
  s.decNegative = s.dec < 0 ? 1 : 0;
  SaveAndClose();
}

void CFindTrackRADECDlg::SaveAndClose() {
  review::SaveFindTrackRaDecSettings(settings_);
  EndDialog(IDOK);
}
