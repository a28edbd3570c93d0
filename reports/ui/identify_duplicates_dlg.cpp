#include "reports/ui/identify_duplicates_dlg.h"

#include "foundation/printf_text.h"
#include "reports/ui/obs_list_ades_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1145, kTimeEdit = 1324, kDistanceEdit = 1325, kRefresh = 1124,
              kDeleteSelected = 1159;
constexpr int kBottomControls[] = {1352, kTimeEdit, 1353, 1354, kDistanceEdit, 1355};
constexpr int kTrkB = 2, kRaB = 8, kDecB = 9;

constexpr const char* kColumns[kDuplicateColumns] = {"Item",   "Trk.A",     "Trk.B",   "Date.A",
                                                     "Date.B", "DeltaTime", "RA.A",    "DEC.A",
                                                     "RA.B",   "DEC.B",     "Distance"};
constexpr int kItemWidth = 60, kColumnWidth = 80;

}  // namespace

CIdentifyDuplicatesDlg::CIdentifyDuplicatesDlg(CObsListADESDlg* list, CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent), obsList_(list) {
  AddCommandHandler(kRefresh, [this] { OnRefresh(); });
  AddCommandHandler(kDeleteSelected, [this] { OnDeleteSelected(); });
}

CIdentifyDuplicatesDlg::~CIdentifyDuplicatesDlg() = default;

void CIdentifyDuplicatesDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kList, list_);
}

bool CIdentifyDuplicatesDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  for (int c = 0; c < kDuplicateColumns; ++c)
    list_.InsertColumn(c, kColumns[c], c == 0 ? kItemWidth : kColumnWidth);
  limits_ = LoadDuplicateLimits();
  SetDlgItemText(kTimeEdit, PrintfText("%.3f", limits_.maxTime));
  SetDlgItemText(kDistanceEdit, PrintfText("%.3f", limits_.maxDistance));
  AddAnchor(kList, 0, 0, 100, 100);
  for (int id : kBottomControls) AddAnchor(id, 0, 100, 0, 0);
  for (int id : {kRefresh, kDeleteSelected}) AddAnchor(id, 100, 100, 0, 0);
  return true;
}

void CIdentifyDuplicatesDlg::ShowPairs(const ObsRecordList& records,
                                       std::vector<DuplicatePair> pairs,
                                       const ObservationTiming& timing, bool stackedSet) {
  pairs_ = std::move(pairs);
  list_.DeleteAllItems();
  for (const DuplicatePair& pair : pairs_) {
    if (pair.first >= records.size() || pair.second >= records.size()) continue;
    const int row = list_.GetItemCount();
    const auto cells =
        DuplicatePairCells(records[pair.first], records[pair.second], row + 1, timing, stackedSet);
    list_.InsertItem(row, cells[0]);
    for (int c = 1; c < kDuplicateColumns; ++c)
      list_.SetItemText(row, c, cells[static_cast<std::size_t>(c)]);
  }
  list_.FitColumnsToContent();
}

void CIdentifyDuplicatesDlg::OnRefresh() {
  if (!obsList_) return;
  limits_.maxTime = LeadingDecimal(GetDlgItemText(kTimeEdit));
  limits_.maxDistance = LeadingDecimal(GetDlgItemText(kDistanceEdit));
  SaveDuplicateLimits(limits_);
  obsList_->IdentifyDuplicates(false);
}

void CIdentifyDuplicatesDlg::OnDeleteSelected() {
  if (!obsList_) return;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(-1, LVNI_SELECTED)) {
    RemoveDuplicateRecord(obsList_->Records(), list_.GetItemText(row, kTrkB),
                          list_.GetItemText(row, kRaB), list_.GetItemText(row, kDecB));
    list_.DeleteItem(row);
  }
  obsList_->RefillList();
}
