#pragma once
// CViewMultiRange: the plot of the initial-TLE range search (control 1518 of template 860):
// RMSE against the trial range, red dots joined in arrival order. The owner adds results, sets
// the visible ranges from its axis controls and redraws.

#include <mutex>
#include <string_view>

#include "charts/multi_range_results.h"
#include "charts/ui/graph_ctrl_base.h"

class CViewMultiRange : public CGraphCtrlBase {
 public:
  CViewMultiRange();
  ~CViewMultiRange() override;

  // Appends under the view's lock; no repaint.
  void AddResult(double range, double rmse, double eccentricity, double revsPerDay,
                 std::string_view line1, std::string_view line2);
  void SetXRange(double xMin, double xMax);
  void SetRmseRange(double low, double high);
  // A copy taken under the lock.
  MultiRangeData Data() const;
  // Release, create and invalidate without erase, with the current ranges.
  void RedrawGraph();

 protected:
  bool HasPoints() const override;
  std::string_view EmptyGraphText() const override { return "No data available."; }
  void DrawGraph(QPainter& p) override;

 private:
  void DrawResults(QPainter& p);

  mutable std::mutex mutex_;
  MultiRangeData data_;
};
