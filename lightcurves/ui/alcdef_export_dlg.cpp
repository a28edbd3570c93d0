/*
 * Moves lightcurve metadata between a form and the open session, then exports the session's sets
 * to a text file. LoadMetadata fills form_ and the edit boxes, and RefreshObserverList then adds
 * the observer rows and the check marks, so a caller needs both to show a whole record. Buttons
 * and the observer list change form_ at once, while typed text stays in the controls until OnOK
 * calls ReadEdits. OnOK merges form_ into working_, asks its questions, and after that alters the
 * sets that owner_ holds.
 */
#include "lightcurves/ui/alcdef_export_dlg.h"

#include <utility>

#include "foundation/printf_text.h"
#include "lightcurves/alcdef_file.h"
#include "lightcurves/alcdef_saturation.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "reports/lookup_observatory_code.h"

using namespace platform::ui;

namespace {

constexpr int kContact = 1181, kContactInfo = 1182, kMpcCode = 1268, kFacility = 1180,
              kLongitude = 1269, kLatitude = 1270, kComments = 1325, kObjectNumber = 1183,
              kObjectName = 1184, kObjectDesignation = 1185, kSaturationLevel = 1186;

}  // namespace

CALCDEFExportDlg::CALCDEFExportDlg(CPhotometryDlg& owner)
    : CMyDialog(kPlacementVersion, kTemplate, &owner), owner_(owner) {
  AddCommandHandler(kAdd, [this] { OnAddObserver(); });
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
  AddCommandHandler(kRemove, [this] { OnRemoveObserver(); });
  AddCommandHandler(1548, [this] { OnApplyLocation(); });
  // Two buttons share one flag, and the higher id of the pair means true: 1273 sets west, 1272
  // clears it, 1275 sets south, 1274 clears it. ShowFlags uses the same mapping in reverse, so
  // change both together.
  const std::pair<int, bool*> radios[] = {
      {1273, &form_.west}, {1272, &form_.west}, {1274, &form_.south}, {1275, &form_.south}};
  for (const auto& [id, flag] : radios)
    AddCommandHandler(id, [this, id, flag] {
      *flag = id == 1273 || id == 1275;
      ShowFlags();
    });
  const std::pair<int, bool*> checks[] = {
      {1204, &form_.revisedData}, {1205, &form_.submitPds}, {1206, &form_.allowSharing}};
  for (const auto& [id, flag] : checks)
    AddCommandHandler(id, [this, flag] {
      *flag = !*flag;
      ShowFlags();
    });
  AddNotifyHandler(kObservers, LVN_ITEMCHANGED, [this] {
    if (CWnd* remove = GetDlgItem(kRemove)) remove->EnableWindow(observers_.GetSelectedCount() > 0);
  });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message&) -> platform::LRESULT {
    OnRemoveObserver();
    return 0;
  });
}

void CALCDEFExportDlg::DoDataExchange() {
  BindControl(kObservers, observers_);
}

bool CALCDEFExportDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  observers_.InsertColumn(0, "Num", 45);
  observers_.InsertColumn(1, "Observer", 125);
  return true;
}

// Needs the window's controls to exist, since it writes straight into them. Keeping the whole
// record in working_ gives OnOK a base to which the form's fields are applied.
void CALCDEFExportDlg::LoadMetadata(const AlcdefMetadata& metadata) {
  working_ = metadata;
  form_ = AlcdefExportFormOf(metadata);
  SetDlgItemText(kObjectNumber, form_.objectNumber);
  SetDlgItemText(kObjectName, form_.objectName);
  SetDlgItemText(kObjectDesignation, form_.objectDesignation);
  SetDlgItemText(kContact, form_.contactName);
  SetDlgItemText(kContactInfo, form_.contactInfo);
  SetDlgItemText(kMpcCode, form_.mpcCode);
  SetDlgItemText(kFacility, form_.facility);
  SetDlgItemText(kLongitude, form_.longitude);
  SetDlgItemText(kLatitude, form_.latitude);
  SetDlgItemText(kComments, form_.comments);
}

void CALCDEFExportDlg::RefreshObserverList() {
  observers_.DeleteAllItems();
  for (std::size_t i = 0; i < form_.observers.size(); ++i) {
    // Rows follow the order of form_.observers, which OnRemoveObserver relies on; index 0 is shown
    // as "1".
    const int row = observers_.InsertItem(static_cast<int>(i), PrintfText("%i", int(i) + 1));
    observers_.SetItemText(row, 1, form_.observers[i]);
  }
  ShowFlags();
}

void CALCDEFExportDlg::ShowFlags() {
  CheckRadioButton(1272, 1273, form_.west ? 1273 : 1272);
  CheckRadioButton(1274, 1275, form_.south ? 1275 : 1274);
  CheckDlgButton(1204, form_.revisedData);
  CheckDlgButton(1205, form_.submitPds);
  CheckDlgButton(1206, form_.allowSharing);
}

// The constant false lets a bool check report and fail in one statement; void callers cast it
// away.
bool CALCDEFExportDlg::Error(const std::string& text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  return false;
}

void CALCDEFExportDlg::OnAddObserver() {
  const std::string name = GetDlgItemText(kAddEdit).substr(0, 255);
  // An empty string means the name was accepted. On a refusal the typed name stays in the box so
  // that it can be corrected.
  if (const std::string refusal = AddAlcdefObserver(form_, name); !refusal.empty())
    return (void)Error(refusal);
  SetDlgItemText(kAddEdit, "");
  RefreshObserverList();
}

void CALCDEFExportDlg::OnRemoveObserver() {
  for (int row = 0; row < observers_.GetItemCount(); ++row)
    if (observers_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
      // The row number doubles as the index into form_.observers. The loop must stop after the
      // erase, because later names move down one place while the list still shows the old rows.
      form_.observers.erase(form_.observers.begin() + row);
      break;
    }
  RefreshObserverList();
  if (CWnd* remove = GetDlgItem(kRemove)) remove->EnableWindow(false);
}

// Fills the boxes and flags from the typed code; a failed lookup leaves them as they were.
void CALCDEFExportDlg::OnApplyLocation() {
  ObsCodeEntry entry;
  if (!LookupObservatoryCode(GetSafeHwnd(), GetDlgItemText(kMpcCode).substr(0, 255), entry, {}))
    return;
  SetDlgItemText(kFacility, entry.name);
  // The boxes hold magnitudes and the flags hold the signs. A longitude of -70.5 shows as
  // 70.500000 with west set; 0 leaves west clear.
  SetDlgItemText(kLongitude, PrintfText("%f", std::abs(entry.longitude)));
  SetDlgItemText(kLatitude, PrintfText("%f", std::abs(entry.latitude)));
  form_.west = entry.longitude < 0;
  form_.south = entry.latitude < 0;
  ShowFlags();
}

// Observers and the five flags are missing here because their handlers already keep form_ up to
// date.
void CALCDEFExportDlg::ReadEdits() {
  form_.objectNumber = GetDlgItemText(kObjectNumber);
  form_.objectName = GetDlgItemText(kObjectName);
  form_.objectDesignation = GetDlgItemText(kObjectDesignation);
  form_.contactName = GetDlgItemText(kContact);
  form_.contactInfo = GetDlgItemText(kContactInfo);
  form_.mpcCode = GetDlgItemText(kMpcCode);
  form_.facility = GetDlgItemText(kFacility);
  form_.longitude = GetDlgItemText(kLongitude);
  form_.latitude = GetDlgItemText(kLatitude);
  form_.comments = GetDlgItemText(kComments);
}

// Returns true when the export may go on: either no point is saturated, in which case nothing is
// asked, or the user answers Yes. A level that can't be read is reported and stops the export.
bool CALCDEFExportDlg::SaturatedPointsAllowed() {
  std::string refusal;
  const auto level = ReadAlcdefSaturationLevel(GetDlgItemText(kSaturationLevel), refusal);
  if (!level) return Error(refusal);
  const AlcdefSaturation found = AlcdefSaturatedPoints(owner_.Session().sets, *level);
  return found.saturated == 0 ||
         platform::MessageBox(GetSafeHwnd(), AlcdefSaturationQuestion(found, *level),
                              "Export to ALCDEF",
                              platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

// The checks run before the loop over the sets, so a refusal or a No leaves the session's sets
// untouched. Once the loop has run, the sets keep the new metadata even if no file is chosen.
void CALCDEFExportDlg::OnOK() {
  if (!owner_.IsWindow()) return;
  ReadEdits();
  if (const std::string refusal = ApplyAlcdefExportForm(form_, working_); !refusal.empty())
    return (void)Error(refusal);
  if (const auto standIns = AlcdefContactStandIns(form_);
      !standIns.empty() &&
      platform::MessageBox(GetSafeHwnd(), AlcdefStandInQuestion(standIns), "Export to ALCDEF",
                           platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  if (!SaturatedPointsAllowed()) return;
  // Cleared by the first set that has metadata, not by the first slot: with an empty slot, then A,
  // then B, the typed object goes to A, and to B only if B lacks one.
  bool first = true;
  for (auto& set : owner_.Session().sets) {
    if (!set) continue;
    ApplyMetadataToSet(*set, working_, true, [] { return true; });
    // The typed object names the first set and every set that had none.
    if (set->metadata && (std::exchange(first, false) || LacksAlcdefObject(*set->metadata)))
      CopyAlcdefObject(working_, *set->metadata);
  }
  owner_.RefreshMeasurements();
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
  const auto chosen = Choose(request);
  // An empty result stands for both a finished write and a cancelled chooser, and both close the
  // window. A write problem is shown and the window stays open for another try.
  const auto problem =
      chosen ? WriteAlcdefFile(owner_.Session().sets, AlcdefExportPath(*chosen)) : std::nullopt;
  if (problem) return (void)Error(*problem);
  EndModeless();
}
