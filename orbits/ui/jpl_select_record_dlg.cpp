/*
 * Lists the given records, one row per record, and reports the record number of the selected row
 * through a callback. Each row carries its index into the window's own copy of the records, which
 * leads from the selection back to the record. The Select button and a double-click share one
 * handler, and the window closes before the callback runs.
 */
#include "orbits/ui/jpl_select_record_dlg.h"

#include "platform/message_box.h"

using namespace platform::ui;

namespace {

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {
    {"Num", 70}, {"Record #", 90}, {"Epoch-yr", 90}, {"Primary Desig", 120}};

}  // namespace

CJPLSelectRecordDlg::CJPLSelectRecordDlg(CWnd* parent, std::span<const HorizonsRecord> records,
                                         Choice choose)
    : CResizingDialog(kPlacementVersion, kTemplate, parent),
      records_(records.begin(), records.end()),
      choose_(std::move(choose)) {
  AddCommandHandler(kSelect, [this] { OnSelect(); });
  AddCommandHandler(kCancel, [this] { DestroyWindow(); });
  AddNotifyHandler(kList, NM_DBLCLK, [this] { OnSelect(); });
}

void CJPLSelectRecordDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CJPLSelectRecordDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const int row = list_.InsertItem(list_.GetItemCount(), std::to_string(i + 1));
    // The item data ties the row to its record; OnSelect reads this index rather than the shown
    // number, which is one higher.
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
    list_.SetItemText(row, 1, records_[i].recordNumber);
    list_.SetItemText(row, 2, records_[i].epochYear);
    list_.SetItemText(row, 3, records_[i].primaryDesignation);
  }
  AddControl(kList, kStretch, kStretch, true);
  for (int id : {kSelect, kCancel}) AddControl(id, kMove, kMove, false);
  return true;
}

void CJPLSelectRecordDlg::OnSelect() {
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    platform::MessageBox(GetSafeHwnd(), "Please select an item to continue", "Error",
                         platform::MB_OK);
    return;
  }
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= records_.size()) return;
  // The record number and the callback are copied to locals first, because the callback runs after
  // DestroyWindow and must not depend on members.
  const std::string record = records_[index].recordNumber;
  const Choice choose = choose_;
  DestroyWindow();
  if (choose) choose(record);
}
