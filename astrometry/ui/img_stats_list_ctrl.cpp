#include "astrometry/ui/img_stats_list_ctrl.h"

#include <string>

#include "foundation/printf_text.h"

using namespace platform::ui;

namespace {

struct Column {
  const char* heading;
  int width;
  double StarStatRecord::*field;
  bool whole;  // "%i", truncated
};

using R = StarStatRecord;
constexpr Column kColumns[] = {
    {"Item", 50, &R::item, true},      {"x", 50, &R::ctX, true},
    {"y", 50, &R::ctY, true},          {"tRA", 75, &R::tRA, false},
    {"tDE", 75, &R::tDE, false},       {"cRA", 75, &R::cRA, false},
    {"cDE", 75, &R::cDE, false},       {"eRA", 75, &R::eRA, false},
    {"eDE", 75, &R::eDE, false},       {"MaxRes", 75, &R::maxRes, false},
    {"tMag", 75, &R::tMag, false},     {"cMag", 75, &R::cMag, false},
    {"dMag", 75, &R::dMag, false},     {"adMag", 75, &R::adMag, false},
    {"Flux", 75, &R::flux, true},      {"FWHM", 75, &R::fwhm, false},
    {"SNR", 75, &R::snrObject, false},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

std::string Cell(const Column& c, const StarStatRecord& r) {
  const double value = r.*c.field;
  return c.whole ? PrintfText("%i", static_cast<int>(value)) : PrintfText("%f", value);
}

}  // namespace

void CMyStatsListCtrl::InsertColumns() {
  for (int c = 0; c < kColumnCount; ++c) InsertColumn(c, kColumns[c].heading, kColumns[c].width);
}

void CMyStatsListCtrl::Fill(std::span<const StarStatRecord> records) {
  DeleteAllItems();
  records_ = records;
  for (int row = 0; row < static_cast<int>(records.size()); ++row) {
    InsertItem(row, Cell(kColumns[0], records[row]));
    for (int c = 1; c < kColumnCount; ++c) SetItemText(row, c, Cell(kColumns[c], records[row]));
    SetItemData(row, row);
  }
}

const StarStatRecord* CMyStatsListCtrl::RecordAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  const auto index = static_cast<std::size_t>(GetItemData(row));
  return index < records_.size() ? &records_[index] : nullptr;
}

int CMyStatsListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto a = static_cast<std::size_t>(data1), b = static_cast<std::size_t>(data2);
  if (column < 0 || column >= kColumnCount || a >= records_.size() || b >= records_.size())
    return 0;
  double x = records_[a].*kColumns[column].field, y = records_[b].*kColumns[column].field;
  if (column == 0) {
    x = static_cast<int>(x);
    y = static_cast<int>(y);
  }
  return x < y ? -1 : (x > y ? 1 : 0);
}

void CMyStatsListCtrl::Sort(int column, bool ascending) {
  const int selected = GetNextItem(-1, LVNI_SELECTED);
  const std::intptr_t data = selected >= 0 ? GetItemData(selected) : -1;
  sorting_ = true;
  CMyListCtrlMFC::Sort(column, ascending);
  for (int row = 0; selected >= 0 && row < GetItemCount(); ++row)
    if (GetItemData(row) == data) SelectRow(row);
  sorting_ = false;
}
