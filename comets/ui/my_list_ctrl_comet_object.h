#pragma once
// CMyListCtrlCometObject: the observations of the "Comet Results" window; a header click sorts
// by the column (row, time, magnitude, observer).

#include <cstdint>
#include <span>

#include "comets/cobs_observations.h"
#include "foundation/ui/my_list_ctrl.h"

class CMyListCtrlCometObject : public CMyListCtrlMFC {
 public:
  // The entries the rows' data index; they outlive the rows.
  void SetEntries(std::span<const CometObsEntry> entries) { entries_ = entries; }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;

 private:
  std::span<const CometObsEntry> entries_;
};
