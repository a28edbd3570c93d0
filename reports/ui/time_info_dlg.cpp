#include "reports/ui/time_info_dlg.h"

#include <cstdlib>
#include <string>

#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "reports/time_info_file.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 285;
constexpr int kFirstReferenceRadio = 1327;  // 1327 to 1329: beginning, middle, end
constexpr int kLastReferenceRadio = 1329;
constexpr int kTimestampCombo = 1361;
constexpr int kPositionCombo = 1362;
constexpr int kMagnitudeCombo = 1363;
constexpr int kCameraTypeCombo = 1831;
constexpr int kFinishedButton = 1002;
constexpr int kCancelButton = 1041;
constexpr int kOffsetEdit = 1324;
constexpr int kRmsTimeEdit = 1325;
constexpr int kUncTimeEdit = 1326;

using T = CameraTiming;

struct Switch {
  int check;
  bool T::*flag;
  int edit;
  int label;  // -1 for none
};
constexpr Switch kSwitches[] = {
    {1204, &T::enableDateObsOffset, kOffsetEdit, 1332},
    {1356, &T::includeRmsTime, kRmsTimeEdit, 1334},
    {1867, &T::includeUncTime, kUncTimeEdit, 1335},
    {1911, &T::applyQFactor, 1183, -1},
    {1912, &T::overrideBscale, 1184, -1},
    {1913, &T::overrideBzero, 1185, -1},
};

struct Field {
  int edit;
  double T::*value;
  const char* format;
};
// The fields that "Finished" reads after the timing edits, in that order.
constexpr Field kCameraFields[] = {
    {1180, &T::cameraGain, "%.2f"},   {1181, &T::readoutNoise, "%.2f"},
    {1182, &T::thermalNoise, "%.2f"}, {1183, &T::qFactor, "%.3f"},
    {1184, &T::bscale, "%.3f"},       {1185, &T::bzero, "%.3f"},
};
constexpr Field kOffsetField = {kOffsetEdit, &T::dateObsOffset, "%4.3f"};
constexpr Field kRmsTimeField = {kRmsTimeEdit, &T::rmsTime, "%4.3f"};
constexpr Field kUncTimeField = {kUncTimeEdit, &T::uncTime, "%4.3f"};

}  // namespace

struct CTimeInfoDlg::Handlers {
  static void ShowField(CTimeInfoDlg& d, const Field& f) {
    d.SetDlgItemText(f.edit, PrintfText(f.format, d.timing.*f.value));
  }
  // Text that is no number reads as 0.
  static double ReadField(CTimeInfoDlg& d, const Field& f) {
    d.timing.*f.value = std::atof(d.GetDlgItemText(f.edit).c_str());
    return d.timing.*f.value;
  }

  static void FillCombos(CTimeInfoDlg& d) {
    for (const char* text : {"Normal", "Extra (0.1 sec)", "Extra (0.01 sec)"})
      d.Item<CComboBox>(kTimestampCombo)->AddString(text);
    for (int id : {kPositionCombo, kMagnitudeCombo})
      for (const char* text : {"Normal", "Extra Precision"}) d.Item<CComboBox>(id)->AddString(text);
    for (const char* text : {"CCD", "CMOS"}) d.Item<CComboBox>(kCameraTypeCombo)->AddString(text);
  }

  // Check marks, selections and enabling; the edit texts stay as they are.
  static void ShowStates(CTimeInfoDlg& d) {
    const CameraTiming& t = d.timing;
    d.CheckRadioButton(kFirstReferenceRadio, kLastReferenceRadio,
                       kFirstReferenceRadio + t.dateObsReference);
    for (const Switch& s : kSwitches) {
      const bool on = t.*s.flag;
      d.CheckDlgButton(s.check, on ? BST_CHECKED : BST_UNCHECKED);
      d.GetDlgItem(s.edit)->EnableWindow(on);
      if (s.label >= 0) d.GetDlgItem(s.label)->EnableWindow(on);
    }
    d.Item<CComboBox>(kTimestampCombo)->SetCurSel(t.timestampPrecision);
    d.Item<CComboBox>(kPositionCombo)->SetCurSel(t.positionPrecision);
    d.Item<CComboBox>(kMagnitudeCombo)->SetCurSel(t.magnitudePrecision);
    d.Item<CComboBox>(kCameraTypeCombo)->SetCurSel(t.cameraType - kCameraTypeCcd);
  }

  static void ShowAll(CTimeInfoDlg& d) {
    for (const Field* f : {&kOffsetField, &kRmsTimeField, &kUncTimeField}) ShowField(d, *f);
    for (const Field& f : kCameraFields) ShowField(d, f);
    ShowStates(d);
  }

  static void OnCombo(CTimeInfoDlg& d, int id) {
    const int item = d.Item<CComboBox>(id)->GetCurSel();
    CameraTiming& t = d.timing;
    if (id == kTimestampCombo && item >= 0 && item <= 2) t.timestampPrecision = item;
    if (id == kPositionCombo) t.positionPrecision = item == 0 ? 0 : 1;
    if (id == kMagnitudeCombo) t.magnitudePrecision = item == 0 ? 0 : 1;
    if (id == kCameraTypeCombo && (item == 0 || item == 1)) t.cameraType = kCameraTypeCcd + item;
  }

  static bool RefuseNegative(CTimeInfoDlg& d, const Field& f, const char* text) {
    if (ReadField(d, f) >= 0.0) return false;
    platform::MessageBox(d.GetSafeHwnd(), text, "Error", platform::MB_OK);
    return true;
  }
};

CTimeInfoDlg::CTimeInfoDlg(CWnd* parent) : CMyDialog(kPlacementVersion, kTemplate, parent) {
  for (int id = kFirstReferenceRadio; id <= kLastReferenceRadio; ++id) {
    AddCommandHandler(id, [this, id] {
      timing.dateObsReference = id - kFirstReferenceRadio;
      Handlers::ShowStates(*this);
    });
  }
  for (const Switch& s : kSwitches) {
    AddCommandHandler(s.check, [this, flag = s.flag] {
      timing.*flag = !(timing.*flag);
      Handlers::ShowStates(*this);
    });
  }
  for (int id : {kTimestampCombo, kPositionCombo, kMagnitudeCombo, kCameraTypeCombo})
    AddNotifyHandler(id, CBN_SELCHANGE, [this, id] { Handlers::OnCombo(*this, id); });
  AddCommandHandler(kFinishedButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CTimeInfoDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  Handlers::FillCombos(*this);
  if (loadFromFile) LoadTimeInfo(timing);
  Handlers::ShowAll(*this);
  return true;
}

void CTimeInfoDlg::OnOK() {
  Handlers::ReadField(*this, kOffsetField);
  if (Handlers::RefuseNegative(*this, kRmsTimeField, "'rmsTime' must be a positive value")) return;
  if (Handlers::RefuseNegative(*this, kUncTimeField, "'uncTime' must be a positive value")) return;
  for (const Field& f : kCameraFields) Handlers::ReadField(*this, f);
  SaveTimeInfo(timing);
  CMyDialog::OnOK();
}
