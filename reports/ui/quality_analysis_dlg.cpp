#include "reports/ui/quality_analysis_dlg.h"

#include <strings.h>
#include <cmath>
#include <cstdio>

#include "foundation/paths.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/ui/my_list_ctrl.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "reports/quality_residuals.h"
#include "reports/ui/obs_list_ades_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 308;
constexpr int kQaPlacementVersion = 0x20000;
constexpr int kCopyCsv = 1131;
constexpr int kViewCsv = 1364;
constexpr int kStatsGroup = 1369;
constexpr std::size_t kStationChars = 255;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Self", 50},        {"TrkID", 70},        {"MPCDate", 130},
                               {"RA", 80},          {"Dec", 80},          {"residualRA", 80},
                               {"residualDec", 80}, {"Max residual", 90}, {"Station", 70}};

constexpr double kSameDegrees = 1.0 / 3600.0;

bool SameText(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The first record of the track within one arcsecond in RA and in Dec.
void RemoveRecordAt(ObsRecordList& records, const std::string& trkID, const RaDec& at) {
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (FieldText(it->trkSub) != trkID) continue;
    if (std::fabs(it->ra - at.ra) > kSameDegrees || std::fabs(it->dec - at.dec) > kSameDegrees)
      continue;
    it->FreeCompStars();
    records.erase(it);
    return;
  }
}

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CQualityAnalysisDlg::CQualityAnalysisDlg(CWnd* parent, std::function<CObsListADESDlg*()> adesList)
    : CResizingDialog(kQaPlacementVersion, kTemplate, parent), adesList_(std::move(adesList)) {
  AddCommandHandler(kSelfOnly, [this] { Toggle(&QaViewSettings::selfOnly); });
  AddCommandHandler(kStationOnly, [this] { Toggle(&QaViewSettings::stationOnly); });
  AddCommandHandler(kRefresh, [this] { Refresh(); });
  AddCommandHandler(kCopyCsv, [this] { CopyToCsv(); });
  AddCommandHandler(kViewCsv, [this] { ViewCsv(); });
  AddCommandHandler(CMyQAListCtrl::kDeleteRows, [this] { DeleteSelectedRows(); });
  AddCommandHandler(CMyQAListCtrl::kDeleteTrack, [this] { DeleteTrackOfSelection(); });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) DeleteSelectedRows();
    return 0;
  });
}

void CQualityAnalysisDlg::DoDataExchange() {
  list_.SetOwnerWindow(this);
  BindControl(kList, list_);
}

bool CQualityAnalysisDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kList, kStretch, kStretch, true);
  for (int id : {kCopyCsv, kViewCsv}) AddControl(id, kMove, kMove, false);
  for (int id = kMinText; id <= kMinText + 3; ++id) AddControl(id, kProportional, kMove, false);
  AddControl(kStatsGroup, kProportional, kMove, false);
  for (int id : {kSelfOnly, kStationOnly, kStationText, kRefresh})
    AddControl(id, kKeep, kMove, false);
  GetDlgItem(kViewCsv)->EnableWindow(false);
  settings_ = LoadQaViewSettings();
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    list_.InsertColumn(c, kColumns[c].title, kColumns[c].width);
  rows_ = ReadQaResiduals(DataFolderFile("/" + std::string(kQaResidualsFileName)));
  FillList();
  ShowSettings();
  if (CObsListADESDlg* list = adesList_ ? adesList_() : nullptr) {
    RateObsRecords(list->Records(), rows_);
    list->RefillList();
  }
  return true;
}

bool CQualityAnalysisDlg::Shown(const QaResidual& row) const {
  if (settings_.stationOnly && strcasecmp(row.station.c_str(), settings_.station.c_str()) != 0)
    return false;
  return !settings_.selfOnly || row.self;
}

void CQualityAnalysisDlg::FillList() {
  list_.DeleteAllItems();
  list_.SetRows(rows_);
  std::vector<double> shown;
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    const QaResidual& row = rows_[index];
    if (!Shown(row)) continue;
    const int item = list_.InsertItem(list_.GetItemCount(), row.self ? "1" : "0");
    list_.SetItemData(item, static_cast<std::intptr_t>(index));
    const std::string cells[] = {row.trkID,
                                 row.mpcDate,
                                 row.ra,
                                 row.dec,
                                 Number("%7.3f", row.residualRA),
                                 Number("%7.3f", row.residualDec),
                                 Number("%7.3f", row.maxResidual),
                                 row.station};
    for (int c = 0; c < 8; ++c) list_.SetItemText(item, c + 1, cells[c]);
    shown.push_back(row.maxResidual);
  }
  if (list_.SortColumn() >= 0) list_.Sort(list_.SortColumn(), list_.SortAscending());
  const QaStatistics s = ComputeQaStatistics(shown);
  const double values[] = {s.min, s.max, s.mean, s.median};
  for (int k = 0; k < 4; ++k) SetDlgItemText(kMinText + k, Number("%f", values[k]));
}

void CQualityAnalysisDlg::ShowSettings() {
  CheckDlgButton(kSelfOnly, settings_.selfOnly ? 1 : 0);
  CheckDlgButton(kStationOnly, settings_.stationOnly ? 1 : 0);
  SetDlgItemText(kStationText, settings_.station);
}

void CQualityAnalysisDlg::Toggle(bool QaViewSettings::*setting) {
  settings_.*setting = !(settings_.*setting);
  Refresh();
}

void CQualityAnalysisDlg::Refresh() {
  settings_.station = GetDlgItemText(kStationText).substr(0, kStationChars);
  SaveQaViewSettings(settings_);
  ShowSettings();
  FillList();
}

void CQualityAnalysisDlg::DeleteSelectedRows() {
  CObsListADESDlg* list = adesList_ ? adesList_() : nullptr;
  if (!list) return;
  std::vector<int> selected;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    selected.push_back(row);
  for (const int row : selected) {
    const std::string trkID = list_.GetItemText(row, 1);
    const std::string ra = list_.GetItemText(row, 3);
    const std::string dec = list_.GetItemText(row, 4);
    std::erase_if(rows_, [&](const QaResidual& r) {
      return SameText(r.trkID, trkID) && SameText(r.ra, ra) && SameText(r.dec, dec);
    });
    RemoveRecordAt(list->Records(), trkID, ParseRaDecText(ra, dec));
  }
  StoreAfterDeletion(*list);
}

void CQualityAnalysisDlg::DeleteTrackOfSelection() {
  CObsListADESDlg* list = adesList_ ? adesList_() : nullptr;
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (!list || row < 0) return;
  const std::string trkID = list_.GetItemText(row, 1);
  std::erase_if(rows_, [&](const QaResidual& r) { return SameText(r.trkID, trkID); });
  std::erase_if(list->Records(), [&](const ObsRecord& r) { return FieldText(r.trkSub) == trkID; });
  StoreAfterDeletion(*list);
}

void CQualityAnalysisDlg::StoreAfterDeletion(CObsListADESDlg& list) {
  list.RefillList();
  WriteQaResiduals(DataFolderFile("/" + std::string(kQaResidualsFileName)), rows_);
  FillList();
}

void CQualityAnalysisDlg::CopyToCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  const std::string target = RemoveExtension(*chosen) + ".csv";
  const bool copied =
      CopyFileNarrow(DataFolderFile("/" + std::string(kQaResidualsFileName)), target, false);
  csvPath_ = copied ? target : std::string();
  GetDlgItem(kViewCsv)->EnableWindow(copied);
}

void CQualityAnalysisDlg::ViewCsv() {
  if (!csvPath_.empty()) ShellOpen(csvPath_);
}
