/*
 * Turns the less-than rule CometObsLess into the three-way order the list sorts by.
 */
#include "comets/ui/my_list_ctrl_comet_object.h"

int CMyListCtrlCometObject::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto a = static_cast<std::size_t>(data1), b = static_cast<std::size_t>(data2);
  // Row data past the entries compares as equal.
  if (a >= entries_.size() || b >= entries_.size()) return 0;
  if (CometObsLess(entries_[a], entries_[b], column)) return -1;
  return CometObsLess(entries_[b], entries_[a], column) ? 1 : 0;
}
