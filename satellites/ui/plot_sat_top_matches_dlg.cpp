#include "satellites/ui/plot_sat_top_matches_dlg.h"

#include "satellites/sat_list_rows.h"

namespace {

constexpr int kContextMenu = 849;

}  // namespace

CMyListCtrlPlotSatTopMatch::CMyListCtrlPlotSatTopMatch()
    : CSatEntryListCtrl(kContextMenu, &CompareSatTopMatchRows) {
  AddCommandHandler(kTopMatchesAddToPropagator, [this] {
    if (owner_) owner_->AddSelectedToPropagator();
  });
}

CPlotSatTopMatchesDlg::CPlotSatTopMatchesDlg(PropagatorOpener openTlePropagator,
                                             platform::ui::CWnd* parent)
    : CMyDialog(kPlotSatTopMatchesPlacementVersion, kPlotSatTopMatchesTemplate, parent),
      openTlePropagator_(std::move(openTlePropagator)) {}

CPlotSatTopMatchesDlg::~CPlotSatTopMatchesDlg() = default;

void CPlotSatTopMatchesDlg::DoDataExchange() {
  BindControl(kPlotSatTopMatchesList, list_);
}

bool CPlotSatTopMatchesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  list_.SetOwnerWindow(this);
  list_.InsertColumns(kSatTopMatchColumnTable);
  return true;
}

void CPlotSatTopMatchesDlg::ShowMatches(double trackSpeed, double trackPA,
                                        std::span<const SatEntry> matches) {
  ClearMatches();
  SetTrackMotion(trackSpeed, trackPA);
  for (const SatEntry& match : matches) matches_.push_back(std::make_unique<SatEntry>(match));
  for (const auto& match : matches_) AddMatch(*match);
}

void CPlotSatTopMatchesDlg::ClearMatches() {
  list_.DeleteAllItems();
  matches_.clear();
}

void CPlotSatTopMatchesDlg::SetTrackMotion(double speed, double pa) {
  trackSpeed_ = speed;
  trackPA_ = pa;
}

void CPlotSatTopMatchesDlg::AddMatch(SatEntry& entry) {
  entry.rowIndex = list_.GetItemCount();
  entry.trackSpeed = trackSpeed_;
  entry.trackPA = trackPA_;
  list_.AppendRow(MakeSatTopMatchRowTexts(entry), entry);
}

void CPlotSatTopMatchesDlg::AddSelectedToPropagator() {
  TlePropagatorPort* port = openTlePropagator_ ? openTlePropagator_() : nullptr;
  if (!port) return;
  for (const auto& match : matches_) match->selected = 0;
  for (SatEntry* entry : list_.SelectedEntries()) entry->selected = 1;
  for (const auto& match : matches_)
    if (match->selected) port->AddTLE(match.get());
}
