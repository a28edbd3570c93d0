#include "satellites/ui/my_list_ctrl_tle_propagator.h"

#include <vector>

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 806;
constexpr int kContextCommands[] = {33935, 33936, 33941, 34034, 34032, 34033, 33934, 33946, 33933};

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50},   {"NORAD", 70},    {"COSPAR", 80},
                               {"Name", 110}, {"Incl.", 70},    {"Ecc.", 70},
                               {"RAAN", 70},  {"Revs/Day", 70}, {"ArtSat Match", 80}};

}  // namespace

CMyListCtrlTLEPropagator::CMyListCtrlTLEPropagator() {
  for (int id : kContextCommands)
    AddCommandHandler(id, [this, id] {
      if (owner_) owner_->SendCommand(id);
    });
}

CMyListCtrlTLEPropagator::~CMyListCtrlTLEPropagator() = default;

void CMyListCtrlTLEPropagator::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyListCtrlTLEPropagator::ContextMenu() const {
  return contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
}

void CMyListCtrlTLEPropagator::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = ContextMenu()) popup->TrackPopupMenu(at, this);
}

void CMyListCtrlTLEPropagator::InsertColumns() {
  int c = 0;
  for (const Column& column : kColumns) InsertColumn(c++, column.title, column.width);
}

void CMyListCtrlTLEPropagator::FitColumns() {
  FitColumnsToContent();
  int c = 0;
  for (const Column& column : kColumns) {
    if (GetColumnWidth(c) < column.width) SetColumnWidth(c, column.width);
    ++c;
  }
}

std::vector<int> CMyListCtrlTLEPropagator::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  return rows;
}
