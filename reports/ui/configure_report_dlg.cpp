#include "reports/ui/configure_report_dlg.h"

#include <cmath>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "foundation/utf16_text.h"
#include "platform/message_box.h"
#include "reports/lookup_observatory_code.h"
#include "reports/observatory.h"
#include "reports/report_param_file.h"
#include "reports/report_persons.h"
#include "reports/ui/obs_codes_dlg.h"
#include "reports/ui/text_field_check.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 250;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
constexpr int kHaveCodeRadio = 1504;
constexpr int kRovingRadio = 1505;
constexpr int kApplyingRadio = 1506;
constexpr int kCodeLabel = 1276;
constexpr int kCodeEdit = 1268;
constexpr int kApplyLocationButton = 1548;
constexpr int kNameEdit = 1180;
constexpr int kLongitudeEdit = 1269;
constexpr int kLatitudeEdit = 1270;
constexpr int kHeightEdit = 1271;
constexpr int kEastRadio = 1272;
constexpr int kWestRadio = 1273;
constexpr int kNorthRadio = 1274;
constexpr int kSouthRadio = 1275;
constexpr int kDesignEdit = 1184;
constexpr int kApertureEdit = 1287;
constexpr int kFocalRatioEdit = 1288;
constexpr int kLabelEdit = 1324;
constexpr std::size_t kLookupCodeBytes = 256;
constexpr int kPlaceFieldMax = 48;

constexpr int kLocationControls[] = {kNameEdit,  kLongitudeEdit, kLatitudeEdit, kHeightEdit,
                                     kEastRadio, kWestRadio,     kNorthRadio,   kSouthRadio};

int StatusRadio(int status) {
  switch (status) {
    case kObsStatusHaveCode:
      return kHaveCodeRadio;
    case kObsStatusApplying:
      return kApplyingRadio;
    case kObsStatusRoving:
      return kRovingRadio;
  }
  return 0;
}

// What the disabled code field shows for a station without its own code.
const char* StandInCode(int status) {
  switch (status) {
    case kObsStatusApplying:
    case 2:  // the older form of applying
      return "XXX";
    case kObsStatusRoving:
      return "247";
  }
  return "???";
}

}  // namespace

CConfigureReportDlg::CConfigureReportDlg(CSkyloomDlg* main, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      submitter(kPlaceholderPersonName),
      observers(kPlaceholderPersonName),
      measurers(kPlaceholderPersonName),
      main_(main) {
  AddCommandHandler(kHaveCodeRadio, [this] {
    ChooseStatus(kObsStatusHaveCode);
    SetDlgItemText(kCodeEdit, "");
  });
  AddCommandHandler(kApplyingRadio, [this] { ChooseStatus(kObsStatusApplying); });
  AddCommandHandler(kRovingRadio, [this] { ChooseStatus(kObsStatusRoving); });
  const std::pair<int, std::pair<int*, int>> hemispheres[] = {{kEastRadio, {&lonHemisphere, 0}},
                                                              {kWestRadio, {&lonHemisphere, 1}},
                                                              {kNorthRadio, {&latHemisphere, 0}},
                                                              {kSouthRadio, {&latHemisphere, 1}}};
  for (const auto& [id, choice] : hemispheres) {
    AddCommandHandler(id, [this, choice] {
      *choice.first = choice.second;
      ShowHemispheres();
    });
  }
  AddCommandHandler(kApplyLocationButton, [this] { OnApplyLocation(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CConfigureReportDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (loadStored) LoadStoredParameters();
  ShowStatus();
  for (int id : kLocationControls) GetDlgItem(id)->EnableWindow(true);
  ShowPlace();
  ShowTelescope();
  SetWindowTextNarrow(this, caption);
  if (clearLocation) ClearPlace();
  return true;
}

void CConfigureReportDlg::ShowStatus() {
  CheckRadioButton(kHaveCodeRadio, kApplyingRadio, StatusRadio(status));
  const bool ownCode = status == kObsStatusHaveCode;
  for (int id : {kCodeLabel, kCodeEdit, kApplyLocationButton})
    GetDlgItem(id)->EnableWindow(ownCode);
  SetWindowTextNarrow(GetDlgItem(kCodeEdit), ownCode ? mpcCode : StandInCode(status));
}

void CConfigureReportDlg::ChooseStatus(int chosen) {
  status = chosen;
  ShowStatus();
}

void CConfigureReportDlg::ShowHemispheres() {
  CheckRadioButton(kEastRadio, kWestRadio, lonHemisphere == 1 ? kWestRadio : kEastRadio);
  CheckRadioButton(kNorthRadio, kSouthRadio, latHemisphere == 1 ? kSouthRadio : kNorthRadio);
}

void CConfigureReportDlg::ShowPlace() {
  SetWindowTextNarrow(GetDlgItem(kNameEdit), name);
  SetDlgItemText(kLongitudeEdit, PrintfText("%f", longitude));
  SetDlgItemText(kLatitudeEdit, PrintfText("%f", latitude));
  SetDlgItemText(kHeightEdit, PrintfText("%.1f", height));
  ShowHemispheres();
}

void CConfigureReportDlg::ShowTelescope() {
  SetWindowTextNarrow(GetDlgItem(kDesignEdit), design);
  SetDlgItemText(kApertureEdit, PrintfText("%.2f", aperture));
  SetWindowTextNarrow(GetDlgItem(kFocalRatioEdit), focalRatio);
  SetDlgItemText(kLabelEdit, Utf16ToUtf8(label));
}

void CConfigureReportDlg::ClearPlace() {
  if (status == kObsStatusHaveCode) {
    mpcCode.clear();
    SetDlgItemText(kCodeEdit, "");
  }
  name.clear();
  longitude = latitude = height = 0.0;
  for (int id : {kNameEdit, kLongitudeEdit, kLatitudeEdit, kHeightEdit}) SetDlgItemText(id, "");
  lonHemisphere = latHemisphere = 0;
  ShowHemispheres();
  design = "reflector";
  focalRatio = "f/2.2";
  aperture = 0.36;
  ShowTelescope();
}

void CConfigureReportDlg::OnApplyLocation() {
  const std::string code = GetWindowTextNarrow(GetDlgItem(kCodeEdit), kLookupCodeBytes);
  if (code.empty()) {
    Refuse("Please specify an MPC code");
    return;
  }
  ObsCodeEntry entry;
  // Over this modal window, where the observatory-code window can be used.
  if (!LookupObservatoryCode(GetSafeHwnd(), code, entry, [this] { RunObsCodesModal(this); }))
    return;
  SetWindowTextNarrow(GetDlgItem(kNameEdit), entry.name);
  SetDlgItemText(kLongitudeEdit, PrintfText("%f", std::fabs(entry.longitude)));
  SetDlgItemText(kLatitudeEdit, PrintfText("%f", std::fabs(entry.latitude)));
  SetDlgItemText(kHeightEdit, PrintfText("%.1f", entry.height));
  lonHemisphere = entry.longitude < 0.0 ? 1 : 0;
  latHemisphere = entry.latitude < 0.0 ? 1 : 0;
  ShowHemispheres();
}

bool CConfigureReportDlg::Refuse(const char* text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  return false;
}

bool CConfigureReportDlg::TakeCode() {
  auto code = CheckTextField(*this, kCodeEdit, "MPC (Observatory) Code", 1, 5);
  if (!code) return false;
  mpcCode = *code;
  if (mpcCode[0] >= 'a' && mpcCode[0] <= 'z') {
    const std::string question = PrintfText(
        "The MPC code you entered ('%s') starts with a lower-case letter ('%c') rather than "
        "upper-case ('%c')\r\nIs this the intent?",
        mpcCode.c_str(), mpcCode[0], mpcCode[0] - 'a' + 'A');
    if (platform::MessageBox(GetSafeHwnd(), question, "Warning", platform::MB_YESNO) !=
        platform::IDYES)
      return false;
  }
  return true;
}

bool CConfigureReportDlg::TakePlace() {
  auto taken = CheckTextField(*this, kNameEdit, "Observatory Name", 1, kPlaceFieldMax);
  if (!taken) return false;
  name = *taken;
  const std::pair<int, const char*> numbers[] = {
      {kLongitudeEdit, "Longitude"}, {kLatitudeEdit, "Latitude"}, {kHeightEdit, "Height"}};
  double values[3] = {};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    taken = CheckTextField(*this, numbers[i].first, numbers[i].second, 1, kPlaceFieldMax);
    if (!taken) return false;
    values[i] = ReadLeadingDouble(*taken);
  }
  const auto [lon, lat, metres] = values;
  if (lon < 0.0)
    return Refuse(
        "Longitude must be >= '0'\r\nIf you wish to specify a negative longitude, choose 'WEST'");
  if (lon > 180.0) return Refuse("Longitude must be < 180.0");
  longitude = lon;
  if (lat < 0.0)
    return Refuse(
        "Latitude must be >= '0'\r\nIf you wish to specify a negative latitude, choose 'SOUTH'");
  if (lat > 90.0) return Refuse("Latitude must be < 90.0");
  latitude = lat;
  if (metres < 0.0) return Refuse("Height must be >= '0'");
  if (metres > 999999.0) return Refuse("Please specify a realistic height, in meters");
  height = metres;
  return true;
}

bool CConfigureReportDlg::TakeTelescope() {
  auto taken = CheckTextField(*this, kDesignEdit, "Design", 1, 58);
  if (!taken) return false;
  design = *taken;
  StripTelescopePrefix(design);
  const double metres = ReadLeadingDouble(GetDlgItemText(kApertureEdit));
  if (metres < 0.01) return Refuse("Please specify telescope aperture");
  if (metres > 999.0) return Refuse("Please specify a realistic aperture, in meters");
  aperture = metres;
  taken = CheckTextField(*this, kFocalRatioEdit, "Focal Ratio", 3, 7);
  if (!taken) return false;
  focalRatio = *taken;
  taken = CheckTextField(*this, kLabelEdit, "Label", 1, 100);
  if (!taken) return false;
  label = Utf8ToUtf16(*taken);
  return true;
}

void CConfigureReportDlg::OnOK() {
  if (!TakeCode() || !TakePlace() || !TakeTelescope()) return;
  SaveStoredParameters();
  CMyDialog::OnOK();
}

ReportParams CConfigureReportDlg::ToParams() const {
  ReportParams p;
  p.mpcCode = mpcCode;
  p.status = status;
  p.name = name;
  p.longitude = longitude;
  p.lonHemisphere = lonHemisphere;
  p.latitude = latitude;
  p.latHemisphere = latHemisphere;
  p.height = height;
  p.submitter = submitter;
  p.observers = observers;
  p.measurers = measurers;
  p.design = design;
  p.aperture = aperture;
  p.focalRatio = focalRatio;
  return p;
}

bool CConfigureReportDlg::LoadStoredParameters() {
  ReportParams p;
  if (!LoadReportParams(p)) return false;
  mpcCode = p.mpcCode;
  status = p.status;
  name = p.name;
  longitude = p.longitude;
  lonHemisphere = p.lonHemisphere;
  latitude = p.latitude;
  latHemisphere = p.latHemisphere;
  height = p.height;
  submitter = p.submitter;
  observers = p.observers;
  measurers = p.measurers;
  design = p.design;
  aperture = p.aperture;
  focalRatio = p.focalRatio;
  label = u"unlabeled";
  return true;
}

void CConfigureReportDlg::SaveStoredParameters() {
  ReportParams p = ToParams();
  SaveReportParams(p);
  design = p.design;
}
