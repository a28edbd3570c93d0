/*
 * Runs the calculator windows. Each constructor ties button ids to handlers, which typically read
 * the numbered text fields into the window's record, hand it to a calculation, show the results
 * and save the record in the data folder. OnInitDialog calls the base class first and then, where
 * there is a record, loads it and fills the fields. The plate scale and submission time windows
 * keep no record. Field ids mostly count up from 1001 in each dialog, so the reading and showing
 * code of a class must agree on the same numbering.
 */
#include "tools/ui/calculator_dlgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "foundation/horizon_coordinates.h"
#include "foundation/paths.h"
#include "foundation/time_conversions.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "tools/submission_time.h"

using namespace platform::ui;

namespace {

// The dialogs share these ids, and each constructor decides what they do in its own window. A
// button's meaning therefore can't be told from the constant alone.
constexpr int kCalculate = 1100, kSecond = 1101, kThird = 1102, kFourth = 1103, kFifth = 1104;
constexpr int kFirstCheck = 1501, kSecondCheck = 1502;

}  // namespace

CCalcDlg::CCalcDlg(int placementVersion, int templateId, CWnd* parent)
    : CMyDialog(placementVersion, templateId, parent) {}

// atof reads as far as the text looks like a number: "12abc" gives 12, and empty or other text
// gives 0. The handlers thus can't tell an empty field from a typed zero.
double CCalcDlg::Number(int id) const {
  return std::atof(GetDlgItemText(id).substr(0, 255).c_str());
}

// Stops at the first character that is no digit, so "14.6" gives 14 and a fraction is dropped
// without notice.
int CCalcDlg::Integer(int id) const {
  return std::atoi(GetDlgItemText(id).substr(0, 255).c_str());
}

// The format must hold exactly one conversion for a double. A huge value under "%f" can run past
// 300 characters; snprintf then cuts the text to the buffer.
void CCalcDlg::Show(int id, const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  SetDlgItemText(id, text);
}

// The counterpart for int; the format must hold one int conversion, since a "%f" here would be
// undefined behaviour.
void CCalcDlg::ShowInt(int id, const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  SetDlgItemText(id, text);
}

std::string CCalcDlg::Folder() {
  return DataFolder();
}

// Airmass.
CCalcAirmassDlg::CCalcAirmassDlg(CWnd* parent) : CCalcDlg(0x1ffff, 666, parent) {
  AddCommandHandler(kCalculate, [this] {
    const double h = Number(1001);
    const auto airmass = AirmassFromAltitude(h);
    // A refused altitude returns before altitude_ is set and saved, so the record and the file
    // keep the last accepted value. Field 1002 also goes on showing its earlier result.
    if (!airmass) {
      platform::MessageBox(GetSafeHwnd(), "Object altitude must be >= 0 degrees", "Error",
                           platform::MB_OK);
      return;
    }
    Show(1002, "%f", *airmass);
    altitude_ = h;
    calc_files::Save(Folder(), altitude_);
  });
}

bool CCalcAirmassDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), altitude_);
  Show(1001, "%f", altitude_);
  return true;
}

// Altitude and azimuth.
CCalcAltAzDlg::CCalcAltAzDlg(CWnd* parent) : CCalcDlg(0x1ffff, 668, parent) {
  // The two boxes change the record at once, but only Calculate writes it to the file.
  AddCommandHandler(kFirstCheck, [this] { s_.east = IsDlgButtonChecked(kFirstCheck) != 0; });
  AddCommandHandler(kSecondCheck, [this] { s_.north = IsDlgButtonChecked(kSecondCheck) != 0; });
  AddCommandHandler(kCalculate, [this] {
    s_.longitude = Number(1001);
    s_.latitude = Number(1002);
    s_.ra = Number(1003);
    s_.dec = Number(1004);
    // The pointers stand in the order of the controls 1005 to 1010; ShowRecord lists the same six
    // values in the same order, and both must change together.
    int* fields[] = {&s_.year, &s_.month, &s_.day, &s_.hour, &s_.minute, &s_.second};
    for (int i = 0; i < 6; ++i) *fields[i] = Integer(1005 + i);
    const double jd = DateToJulianDate(s_.year, s_.month, s_.day, s_.hour, s_.minute, s_.second);
    // The fields hold the typed size and the boxes choose the sign: 35 with north unchecked is
    // passed on as -35. Only these local copies change sign, so the record still shows 35 when the
    // window opens again.
    const double lat = s_.north ? s_.latitude : -s_.latitude;
    const double lon = s_.east ? s_.longitude : -s_.longitude;
    const HorizonPosition p = ComputeAltAzFromJD(jd, lat, lon, s_.ra, s_.dec);
    Show(1011, "%f", p.altitude);
    Show(1012, "%f", p.azimuth);
    calc_files::Save(Folder(), s_);
  });
}

bool CCalcAltAzDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), s_);
  ShowRecord();
  return true;
}

// Shows the inputs only. The altitude and azimuth are not part of what is filled here, so they
// appear only after Calculate.
void CCalcAltAzDlg::ShowRecord() {
  const double doubles[] = {s_.longitude, s_.latitude, s_.ra, s_.dec};
  for (int i = 0; i < 4; ++i) Show(1001 + i, "%f", doubles[i]);
  const int ints[] = {s_.year, s_.month, s_.day, s_.hour, s_.minute, s_.second};
  for (int i = 0; i < 6; ++i) ShowInt(1005 + i, "%i", ints[i]);
  CheckDlgButton(kFirstCheck, s_.east ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecondCheck, s_.north ? BST_CHECKED : BST_UNCHECKED);
}

// Date conversion.
CCalcDateDlg::CCalcDateDlg(CWnd* parent) : CCalcDlg(0x20001, 670, parent) {
  // Each convert button reads just its own group of fields; the conversion works on the shared
  // record, and Finish then shows all groups, so that the other forms of the date follow.
  AddCommandHandler(kCalculate, [this] {
    s_.year = Integer(1001);
    s_.month = Integer(1002);
    s_.day = Integer(1003);
    s_.hour = Integer(1004);
    s_.minute = Integer(1005);
    s_.second = Number(1006);
    ConvertRegularDate(s_);
    Finish();
  });
  AddCommandHandler(kSecond, [this] {
    s_.dayFormYear = Integer(1007);
    s_.dayFormMonth = Integer(1008);
    s_.dayWithFraction = Number(1009);
    ConvertDecimalDay(s_);
    Finish();
  });
  AddCommandHandler(kThird, [this] {
    s_.julianDate = Number(1010);
    // The object's position is read for this and the heliocentric conversion, because the
    // light-time difference between the two dates depends on the direction to the object.
    s_.objectRa = Number(1011);
    s_.objectDec = Number(1012);
    ConvertJulianDate(s_);
    Finish();
  });
  AddCommandHandler(kFourth, [this] {
    s_.heliocentricJd = Number(1016);
    s_.objectRa = Number(1011);
    s_.objectDec = Number(1012);
    ConvertHeliocentricJulianDate(s_);
    Finish();
  });
  AddCommandHandler(kFifth, [this] {
    const std::int64_t now = std::time(nullptr);
    // tm_year counts from 1900 and tm_mon from 0: March 2024 arrives as 124 and 2. If no calendar
    // time comes back, the date already in the record is converted instead.
    if (const std::tm* t = TimeToCalendarUtc(&now)) {
      s_.year = t->tm_year + 1900;
      s_.month = t->tm_mon + 1;
      s_.day = t->tm_mday;
      s_.hour = t->tm_hour;
      s_.minute = t->tm_min;
      s_.second = t->tm_sec;
    }
    ConvertRegularDate(s_);
    Finish();
  });
}

bool CCalcDateDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), s_);
  ShowRecord();
  return true;
}

// The common end of the five buttons. The next press reads the fields again, not the record, so a
// date carries on with the six decimals shown; one unit in the last place of a Julian date is
// 0.0864 s.
void CCalcDateDlg::Finish() {
  ShowRecord();
  calc_files::Save(Folder(), s_);
}

void CCalcDateDlg::ShowRecord() {
  ShowInt(1001, "%i", s_.year);
  ShowInt(1002, "%i", s_.month);
  ShowInt(1003, "%i", s_.day);
  ShowInt(1004, "%02i", s_.hour);
  ShowInt(1005, "%02i", s_.minute);
  Show(1006, "%f", s_.second);
  ShowInt(1007, "%i", s_.dayFormYear);
  ShowInt(1008, "%i", s_.dayFormMonth);
  // Listed in control order from 1009 to 1016. The handlers read 1010, 1011, 1012 and 1016 back,
  // so a value moved in this list would be read as another.
  const double doubles[] = {s_.dayWithFraction, s_.julianDate, s_.objectRa, s_.objectDec,
                            s_.sunDistance,     s_.sunRa,      s_.sunDec,   s_.heliocentricJd};
  for (int i = 0; i < 8; ++i) Show(1009 + i, "%f", doubles[i]);
}

// Designations.
CCalcDesignationDlg::CCalcDesignationDlg(CWnd* parent) : CCalcDlg(0x1ffff, 672, parent) {
  // Packed and readable forms alternate: 1001 and 1003 are packed, 1002 and 1004 readable. This
  // button reads the packed pair and the other one the readable pair; both then rewrite all four
  // fields.
  AddCommandHandler(kCalculate, [this] {
    s_.packedDesignation = GetDlgItemText(1001).substr(0, 255);
    s_.packedNumber = GetDlgItemText(1003).substr(0, 255);
    UnpackDesignationFields(s_);
    ShowRecord();
    calc_files::Save(Folder(), s_);
  });
  AddCommandHandler(kSecond, [this] {
    s_.designation = GetDlgItemText(1002).substr(0, 255);
    s_.number = GetDlgItemText(1004).substr(0, 255);
    PackDesignationFields(s_);
    ShowRecord();
    calc_files::Save(Folder(), s_);
  });
}

bool CCalcDesignationDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), s_);
  ShowRecord();
  return true;
}

void CCalcDesignationDlg::ShowRecord() {
  SetDlgItemText(1001, s_.packedDesignation);
  SetDlgItemText(1002, s_.designation);
  SetDlgItemText(1003, s_.packedNumber);
  SetDlgItemText(1004, s_.number);
}

// Sexagesimal conversion.
CCalcSexagesimalDlg::CCalcSexagesimalDlg(CWnd* parent) : CCalcDlg(0x1ffff, 258, parent) {
  AddCommandHandler(kCalculate, [this] {
    double* parts[] = {&v_.raHours,    &v_.raMinutes,  &v_.raSeconds,
                       &v_.decDegrees, &v_.decMinutes, &v_.decSeconds};
    for (int i = 0; i < 6; ++i) *parts[i] = Number(1001 + i);
    // The sign is taken from the text because a number can't carry it reliably: -0 compares equal
    // to 0, yet -0 30 0 means -0.5 degrees.
    ConvertFromSexagesimal(v_, GetDlgItemText(1004).starts_with('-'));
    Show(1007, "%f", v_.raDecimalHours);
    // The declination goes into both 1008 and 1010, as each of the other two buttons reads its own
    // pair: 1007 with 1008 for hours, 1009 with 1010 for degrees.
    Show(1008, "%f", v_.decDecimal);
    Show(1009, "%f", v_.raDegrees);
    Show(1010, "%f", v_.decDecimal);
    calc_files::Save(Folder(), v_);
  });
  AddCommandHandler(kSecond, [this] {
    v_.raDecimalHours = Number(1007);
    v_.decDecimal = Number(1008);
    // The conversion works on v_ itself, so it has to run before raDegrees is shown.
    ShowFields(ConvertFromRaHours(v_));
    // "%f" would round 359.9999999 to 360.000000, a full turn; the wrapped text reads 0.0 instead.
    // The hours in the next handler get the same treatment at 24.
    SetDlgItemText(1009, WrappedDecimalText(v_.raDegrees, 360.0));
    Show(1010, "%f", v_.decDecimal);
    calc_files::Save(Folder(), v_);
  });
  AddCommandHandler(kThird, [this] {
    v_.raDegrees = Number(1009);
    v_.decDecimal = Number(1010);
    ShowFields(ConvertFromRaDegrees(v_));
    SetDlgItemText(1007, WrappedDecimalText(v_.raDecimalHours, 24.0));
    Show(1008, "%f", v_.decDecimal);
    calc_files::Save(Folder(), v_);
  });
}

bool CCalcSexagesimalDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), v_);
  // Here the fields are formatted from the stored numbers, since the texts of a decimal conversion
  // are not kept in the record.
  Show(1001, "%.0f", v_.raHours);
  Show(1002, "%.0f", v_.raMinutes);
  Show(1003, "%.3f", v_.raSeconds);
  Show(1004, "%.0f", v_.decDegrees);
  Show(1005, "%.0f", v_.decMinutes);
  Show(1006, "%.2f", v_.decSeconds);
  Show(1007, "%f", v_.raDecimalHours);
  Show(1008, "%f", v_.decDecimal);
  Show(1009, "%f", v_.raDegrees);
  Show(1010, "%f", v_.decDecimal);
  return true;
}

void CCalcSexagesimalDlg::ShowFields(const SexagesimalFieldTexts& t) {
  SetDlgItemText(1001, t.raHours);
  SetDlgItemText(1002, t.raMinutes);
  SetDlgItemText(1003, t.raSeconds);
  SetDlgItemText(1004, t.decDegrees);
  SetDlgItemText(1005, t.decMinutes);
  SetDlgItemText(1006, t.decSeconds);
}

// Speed from two observations.
CCalcSpeedDlg::CCalcSpeedDlg(CWnd* parent) : CCalcDlg(0x1ffff, 212, parent) {
  AddCommandHandler(kCalculate, [this] {
    for (int i = 0; i < 18; ++i)
      v_[std::size_t(i)] = std::atof(GetDlgItemText(1001 + i).substr(0, 1023).c_str());
    // v_ holds only the 18 inputs, so it can be saved before the calculation; the three results
    // are never stored.
    calc_files::Save(Folder(), v_);
    // The argument is the index of the observation's first value: 0 covers fields 1001 to 1009,
    // and 9 covers 1010 to 1018. The values must follow the member order of SpeedObservation. The
    // sign comes from the text of the degrees field, 1007 or 1016.
    const auto observation = [this](int first) {
      const auto at = [&](int k) { return v_[std::size_t(first + k)]; };
      return SpeedObservation{
          at(0), at(1), at(2), at(3), at(4),
          at(5), at(6), at(7), at(8), GetDlgItemText(1007 + first).starts_with('-')};
    };
    const SpeedResult r = SpeedFromObservations(observation(0), observation(9));
    Show(1019, "%f", r.minutes);
    Show(1020, "%f", r.distance);
    Show(1021, "%f", r.speed);
  });
}

bool CCalcSpeedDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), v_);
  for (int i = 0; i < 18; ++i) {
    const int k = i % 9;
    // k is the place within one observation. Year, month, hours, degrees and both minutes are
    // shown as integers; the day (2) and the seconds (5 and 8) keep their fractions.
    const bool whole = k == 0 || k == 1 || k == 3 || k == 4 || k == 6 || k == 7;
    if (whole)
      ShowInt(1001 + i, "%i", static_cast<int>(v_[std::size_t(i)]));
    else
      Show(1001 + i, "%f", v_[std::size_t(i)]);
  }
  return true;
}

// Submission times.
CCalcSubTimeDlg::CCalcSubTimeDlg(CWnd* parent) : CCalcDlg(0x1ffff, 620, parent) {
  // The whole text goes through the report in one call. Nothing is saved, so this window needs no
  // OnInitDialog of its own.
  AddCommandHandler(kCalculate,
                    [this] { SetDlgItemText(1377, SubmissionTimeReport(GetDlgItemText(1325))); });
}

// Plate scale.
CCalcArcsec::CCalcArcsec(CWnd* parent) : CCalcDlg(0x20000, 140, parent) {
  AddCommandHandler(kCalculate, [this] {
    auto* binning = Item<CComboBox>(1004);
    // The list counts from 0 and binning from 1, so index 1 means 2. A missing list or no
    // selection gives -1 and counts as binning 1.
    const int index = binning ? binning->GetCurSel() : -1;
    Show(1003, "%f", PlateScaleArcsec(Number(1001), Number(1002), index < 0 ? 1 : index + 1));
  });
}

// With no record to load, the window starts from fixed texts and the first binning entry each
// time.
bool CCalcArcsec::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  SetDlgItemText(1001, "2250");
  SetDlgItemText(1002, "9");
  if (auto* binning = Item<CComboBox>(1004)) binning->SetCurSel(0);
  return true;
}

// Exposure plan.
CCalcExpTime2Dlg::CCalcExpTime2Dlg(CWnd* parent, std::function<void()> openPlateScale)
    : CCalcDlg(0x20003, 759, parent), openPlateScale_(std::move(openPlateScale)) {
  AddCommandHandler(kCalculate, [this] {
    s_.plateScale = Number(1001);
    s_.speed = Number(1002);
    s_.maxStreak = Number(1003);
    s_.minMovement = Number(1004);
    SetDlgItemText(1005, ExposurePlanText(ComputeExposurePlan(s_.plateScale, s_.speed, s_.maxStreak,
                                                              s_.minMovement)));
    calc_files::Save(Folder(), s_);
  });
  // The callback may be empty, in which case the button does nothing. This handler brings no value
  // back, so a new plate scale has to be typed into 1001.
  AddCommandHandler(kSecond, [this] {
    if (openPlateScale_) openPlateScale_();
  });
}

bool CCalcExpTime2Dlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), s_);
  // Refreshing reads these rounded texts, so a stored 0.82525 takes part in the calculation, and
  // is saved again, with three decimals.
  Show(1001, "%.3f", s_.plateScale);
  Show(1002, "%.3f", s_.speed);
  Show(1003, "%.1f", s_.maxStreak);
  Show(1004, "%.1f", s_.minMovement);
  SetDlgItemText(1005, "Ready.");
  SetDlgItemText(1006,
                 "Max streak: Refers to trailing of object, in pixels.  Longer streaks may reduce "
                 "centroid accuracy.  Default is 4 pixels.  Relates to maximum single exposure "
                 "time.\r\nMin movement: The minimum displacement of the object during the total "
                 "exposure time.  Default is 5 pixels.  Relates to minimum total exposure time.");
  return true;
}

// Velocity units.
CCalcVelocityDlg::CCalcVelocityDlg(CWnd* parent) : CCalcDlg(0x1ffff, 674, parent) {
  // The record leads and the box is set to follow it. The flip takes effect, and reaches the file,
  // only with the next conversion.
  AddCommandHandler(kFirstCheck, [this] {
    s_.flipped = !s_.flipped;
    CheckDlgButton(kFirstCheck, s_.flipped ? BST_CHECKED : BST_UNCHECKED);
  });
  // Results go to 1007 and 1008, apart from the motion inputs 1005 and 1006, which stay as typed.
  // The other direction likewise leaves the speed inputs alone and writes to 1009 and 1010.
  AddCommandHandler(kCalculate, [this] {
    ReadCcd();
    s_.speed = Number(1003);
    s_.pa = Number(1004);
    SpeedPaToMotion(s_);
    Show(1007, "%g", s_.motionX);
    Show(1008, "%g", s_.motionY);
    calc_files::Save(Folder(), s_);
  });
  AddCommandHandler(kSecond, [this] {
    ReadCcd();
    s_.motionX = Number(1005);
    s_.motionY = Number(1006);
    MotionToSpeedPa(s_);
    Show(1009, "%f", s_.speed);
    Show(1010, "%f", s_.pa);
    calc_files::Save(Folder(), s_);
  });
}

void CCalcVelocityDlg::ReadCcd() {
  s_.plateScale = Number(1001);
  s_.ccdPa = Number(1002);
}

bool CCalcVelocityDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), s_);
  // The record has one place for each quantity, whether typed or computed. After a conversion,
  // saved results therefore come back as inputs in 1003 to 1006, while the result fields are not
  // filled.
  const double values[] = {s_.plateScale, s_.ccdPa, s_.speed, s_.pa, s_.motionX, s_.motionY};
  for (int i = 0; i < 6; ++i) Show(1001 + i, "%f", values[i]);
  CheckDlgButton(kFirstCheck, s_.flipped ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

// Comet Af(rho).
CCalcCometDlg::CCalcCometDlg(CWnd* parent, std::function<void()> redraw)
    : CCalcDlg(0x20000, 750, parent), redraw_(std::move(redraw)) {
  AddCommandHandler(kCalculate, [this] {
    // The inputs are shown again after the update because field 1005, the aperture, is never read:
    // it has to come from the record. The redraw follows the update so that the overlay gets the
    // new values.
    ReadInputs();
    UpdateCometCalc(s_);
    ShowInputs();
    ShowResults();
    if (redraw_) redraw_();
    calc_files::Save(Folder(), s_);
  });
  // Puts the initial settings back on screen without saving them; the file changes only with the
  // first or the third button.
  AddCommandHandler(kSecond, [this] {
    InitCometCalcSettings(s_);
    UpdateCometCalc(s_);
    ShowInputs();
    ShowResults();
  });
  // Saves the record as it stands, without reading the fields, so text typed since the last update
  // is not included. The save comes before OnOK, which ends the dialog.
  AddCommandHandler(kThird, [this] {
    calc_files::Save(Folder(), s_);
    OnOK();
  });
  AddCommandHandler(kFourth, [this] { OnCancel(); });
  AddCommandHandler(kFirstCheck, [this] {
    s_.showInOverlay = !s_.showInOverlay;
    CheckDlgButton(kFirstCheck, s_.showInOverlay ? BST_CHECKED : BST_UNCHECKED);
    if (redraw_) redraw_();
  });
}

bool CCalcCometDlg::OnInitDialog() {
  CCalcDlg::OnInitDialog();
  calc_files::Load(Folder(), s_);
  // The results are computed afresh from the loaded inputs instead of being shown as loaded; the
  // stored aperture is used as it is.
  const CometCalcAfRho r = ComputeAfRho(s_.aperture, s_.sunDistance, s_.earthDistance,
                                        s_.sunMagnitude, s_.cometMagnitude, s_.plateScale);
  s_.rho = r.rho;
  s_.afRho = r.afRho;
  s_.afRho10k = r.afRho10k;
  ShowInputs();
  ShowResults();
  CheckDlgButton(kFirstCheck, s_.showInOverlay ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

// 1005 is left out on purpose: the aperture is display only, and text typed there is replaced by
// the next ShowInputs.
void CCalcCometDlg::ReadInputs() {
  s_.sunMagnitude = Number(1001);
  s_.cometMagnitude = Number(1002);
  s_.plateScale = Number(1003);
  s_.comaRadius = Number(1004);
  s_.earthDistance = Number(1006);
  s_.sunDistance = Number(1007);
  s_.phase = Number(1008);
}

void CCalcCometDlg::ShowInputs() {
  // The aperture must stay fifth, at 1005, so that the two distances and the phase land on 1006 to
  // 1008, where ReadInputs expects them.
  const double values[] = {s_.sunMagnitude, s_.cometMagnitude, s_.plateScale,  s_.comaRadius,
                           s_.aperture,     s_.earthDistance,  s_.sunDistance, s_.phase};
  for (int i = 0; i < 8; ++i) Show(1001 + i, "%.3f", values[i]);
}

void CCalcCometDlg::ShowResults() {
  Show(1009, "%.0f", s_.rho);
  Show(1010, "%.0f", s_.afRho);
  Show(1011, "%.0f", s_.afRho10k);
}
