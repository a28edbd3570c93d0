#include "reports/ui/my_qa_list_ctrl.h"

#include <string>

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 310;
constexpr int kTrkIdColumn = 1;

template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// Columns: Self, TrkID, MPCDate, RA, Dec, residualRA, residualDec, Max residual, Station.
// Texts compare byte by byte.
int CompareResiduals(const QaResidual& a, const QaResidual& b, int column) {
  switch (column) {
    case 0:
      return Order(a.self, b.self);
    case 1:
      return Order(a.trkID, b.trkID);
    case 2:
      return Order(a.time, b.time);
    case 3:
      return Order(a.ra, b.ra);
    case 4:
      return Order(a.dec, b.dec);
    case 5:
      return Order(a.residualRA, b.residualRA);
    case 6:
      return Order(a.residualDec, b.residualDec);
    case 7:
      return Order(a.maxResidual, b.maxResidual);
    case 8:
      return Order(a.station, b.station);
    default:
      return 0;
  }
}

}  // namespace

CMyQAListCtrl::CMyQAListCtrl() {
  for (int command : {kDeleteRows, kDeleteTrack}) {
    AddCommandHandler(command, [this, command] {
      if (owner_) owner_->SendCommand(command);
    });
  }
}

CMyQAListCtrl::~CMyQAListCtrl() = default;

int CMyQAListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto a = static_cast<std::size_t>(data1);
  const auto b = static_cast<std::size_t>(data2);
  if (a >= rows_.size() || b >= rows_.size()) return 0;
  return CompareResiduals(rows_[a], rows_[b], column);
}

void CMyQAListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyQAListCtrl::ContextMenu() const {
  CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  const int row = GetNextItem(-1, LVNI_SELECTED);
  const std::string trkID = row >= 0 ? GetItemText(row, kTrkIdColumn) : std::string();
  popup->SetMenuStringById(kDeleteTrack, "Delete all observations from track \"" + trkID + "\"");
  return popup;
}

void CMyQAListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}
