#include "reports/ui/my_list_ctrl_submitted_reports.h"

namespace {

template <class T>
int Compare(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

int CMyListCtrlSubmittedReports::OnCompareItems(std::intptr_t data1, std::intptr_t data2,
                                                int column) {
  const auto a = static_cast<std::size_t>(data1);
  const auto b = static_cast<std::size_t>(data2);
  if (a >= reports_.size() || b >= reports_.size()) return 0;
  if (column == kDateColumn) return Compare(reports_[a].time, reports_[b].time);
  return Compare(reports_[a].row, reports_[b].row);
}
