#pragma once
// CMyStatsListCtrl: the report's list of measured stars. Rows carry their record's index;
// sorting compares the record values and keeps the selected row selected and in view.

#include <span>

#include "astrometry/img_stats_report.h"
#include "foundation/ui/my_list_ctrl.h"

class CMyStatsListCtrl : public CMyListCtrlMFC {
 public:
  void InsertColumns();
  // Empties the list and shows one row per record, in record order.
  void Fill(std::span<const StarStatRecord> records);
  // The record of a row, or null.
  const StarStatRecord* RecordAt(int row) const;
  // True while a sort moves the rows (their selection changes are not the user's).
  bool Sorting() const { return sorting_; }

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void Sort(int column, bool ascending) override;

 private:
  std::span<const StarStatRecord> records_;
  bool sorting_ = false;
};
