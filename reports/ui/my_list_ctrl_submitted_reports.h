#pragma once
// CMyListCtrlSubmittedReports: the list of archived reports; a row's data is its index in the
// window's entries, and the header sorts "Num" by row number and "Date" by time.

#include <span>

#include "foundation/ui/my_list_ctrl.h"
#include "reports/submitted_reports.h"

class CMyListCtrlSubmittedReports : public CMyListCtrlMFC {
 public:
  static constexpr int kNumColumn = 0;
  static constexpr int kDateColumn = 1;

  // The entries the rows point into; they outlive the rows.
  void SetReports(std::span<const SubmittedReport> reports) { reports_ = reports; }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

 private:
  std::span<const SubmittedReport> reports_;
};
