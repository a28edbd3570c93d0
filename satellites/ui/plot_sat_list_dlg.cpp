#include "satellites/ui/plot_sat_list_dlg.h"

#include "platform/message_box.h"
#include "satellites/sat_list_commands.h"
#include "satellites/sat_list_rows.h"

namespace {

constexpr int kContextMenu = 817;

}  // namespace

CMyListCtrlPlotSatList::CMyListCtrlPlotSatList()
    : CSatEntryListCtrl(kContextMenu, &CompareSatListRows) {
  for (int id : {kSatListAddToPropagator, kSatListAttachToDataset, kSatListAttachToPlanner,
                 kSatListAttachToViewer})
    AddCommandHandler(id, [this, id] {
      if (owner_) owner_->HandToPropagator(id);
    });
}

CPlotSatListDlg::CPlotSatListDlg(SatListLinks links, platform::ui::CWnd* parent)
    : CResizingDialog(kPlotSatListPlacementVersion, kPlotSatListTemplate, parent),
      links_(std::move(links)) {}

CPlotSatListDlg::~CPlotSatListDlg() = default;

void CPlotSatListDlg::DoDataExchange() {
  BindControl(kPlotSatListList, list_);
}

bool CPlotSatListDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.SetOwnerWindow(this);
  list_.InsertColumns(kSatListColumnTable);
  AddControl(kPlotSatListList, kStretch, kStretch, true);
  return true;
}

void CPlotSatListDlg::ShowSatelliteList(std::span<const SatEntry> results) {
  list_.DeleteAllItems();
  entries_.clear();
  for (const SatEntry& result : results) entries_.push_back(std::make_unique<SatEntry>(result));
  for (const auto& entry : entries_) AddEntry(*entry);
}

void CPlotSatListDlg::AddEntry(SatEntry& entry) {
  entry.rowIndex = list_.GetItemCount();
  list_.AppendRow(MakeSatListRowTexts(entry), entry);
}

void CPlotSatListDlg::HandToPropagator(int command) {
  TlePropagatorPort* port = links_.openTlePropagator ? links_.openTlePropagator() : nullptr;
  if (!port) return;
  const std::vector<SatEntry*> selected = list_.SelectedEntries();
  const std::vector<const SatEntry*> entries(selected.begin(), selected.end());
  if (const auto failure =
          HandSatListToPropagator(command, entries, *port, links_.startPlotTrackQuery))
    platform::MessageBox({}, *failure, "Error");
}
