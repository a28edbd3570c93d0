#pragma once
// CGraphCompStarCtrl: the photometry tools' scatter graph (control 1518 of the comparison-star
// windows). Owners clear it, add points with their stars' sky positions, set the ranges, then
// redraw; a click picks the nearest point within 7 pixels and tells the owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "charts/ui/graph_ctrl_base.h"
#include "platform/ui/menu.h"

struct CompStarPlotPoint {
  double x = 0.0, y = 0.0;
  double ra = 0.0, dec = 0.0;
  bool selected = false;
  bool savedSelection = false;
  std::int32_t symbol = -1;  // drawn as symbol + 1; -1 the default symbol
};

// Three or more values: the element of rank n / 2 in ascending order (the upper middle one).
double MedianOfPlotY(std::span<const CompStarPlotPoint> points);

class CGraphCompStarCtrl : public CGraphCtrlBase {
 public:
  CGraphCompStarCtrl();
  ~CGraphCompStarCtrl() override;

  int pickMode = 0;  // 0 time series, 1 star graph
  int symbolSizeLevel = 2;
  int defaultSymbol = 25;
  int selectedSymbol = 56;
  std::string symbolStrip = "/img/symbols1.png";
  // Called after every pick with the picked point, or none.
  std::function<void(const CompStarPlotPoint*)> onPick;
  // Menu 600's "Add to Active Comp Stars" for the picked point's sky position; the owner adds
  // the catalog star there. The menu opens only while this is set.
  std::function<bool(double ra, double dec)> addToActive;
  static constexpr int kAddToActive = 33348;

  const std::vector<CompStarPlotPoint>& Points() const { return points_; }
  const CompStarPlotPoint* Picked() const { return picked_; }
  void Clear();
  void AddPoint(double x, double y, double ra, double dec, std::int32_t symbol);
  double MedianY() const { return MedianOfPlotY(points_); }
  // Automatic: the points' y bounds (a flat axis widened by 0.5 each way); else the median +-
  // span / 2.
  void SetYRange(bool automatic, double span);
  // The pick at a client point, as a left click makes it.
  void PickAt(platform::ui::Point p);
  void RightPickAt(platform::ui::Point p);

  void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  bool OnCommand(int id, int code) override;

 protected:
  void LoadSymbols() override;
  bool HasPoints() const override { return !points_.empty(); }
  std::string_view EmptyGraphText() const override;
  void DrawGraph(QPainter& p) override;
  bool OnMouseEvent(QEvent& event) override;

 private:
  bool Pick(platform::ui::Point p);
  int SymbolSize() const;
  void DrawPoints(QPainter& p);
  void DrawFittedLine(QPainter& p);

  std::vector<CompStarPlotPoint> points_;
  bool rangeSet_ = false;
  const CompStarPlotPoint* picked_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> menu_;
};
