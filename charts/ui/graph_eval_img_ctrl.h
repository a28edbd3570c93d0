#pragma once
// CGraphEvalImgCtrl: the image evaluation's scatter graph (control 1518 of template 693). The
// owner appends the points and keeps their bounds, sets the reference line at the median and
// the symbol; the user drags a box over the plot to read the extent of a group of points.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/graph_drag_box.h"
#include "charts/ui/graph_ctrl_base.h"
#include "platform/ui/win_types.h"

struct EvalGraphPoint {
  double x = 0.0;
  double y = 0.0;
  std::int32_t unused1 = 0, unused2 = -1;  // owners set 0 and -1; the graph does not read them
};

class CGraphEvalImgCtrl : public CGraphCtrlBase {
 public:
  CGraphEvalImgCtrl();
  ~CGraphEvalImgCtrl() override;

  std::vector<EvalGraphPoint> points;
  bool rangeSet = false;
  platform::ui::COLORREF backgroundColor = platform::ui::RGB(245, 239, 207);
  platform::ui::COLORREF plotColor = platform::ui::RGB(192, 233, 245);
  int symbolCount = 6;
  int symbolSize = 5;  // 3, 5, 7, 9, 11 or 13
  int symbolNumber = 1;
  std::string symbolStrip = "/img/symbols3.png";
  bool leaveTrackingArmed = true;
  const GraphDragBox& DragBox() const { return dragBox_; }

  // Releases the drawing objects, drops the points and resets the bounds and the line.
  void Clear();

  void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
  void OnLButtonUp(unsigned flags, platform::ui::Point point);
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  void OnMouseLeave();

 protected:
  void LoadSymbols() override;
  bool HasPoints() const override { return !points.empty(); }
  std::string_view EmptyGraphText() const override;
  void DrawGraph(QPainter& p) override;
  QColor BackgroundColor() const override;
  int MinLabelExtent() const override { return 24; }
  bool OnMouseEvent(QEvent& event) override;

 private:
  void DrawPlotArea(QPainter& p);
  void DrawPoints(QPainter& p);
  void DrawFittedLine(QPainter& p);
  void DrawDragBox(QPainter& p);

  GraphDragBox dragBox_;
};
