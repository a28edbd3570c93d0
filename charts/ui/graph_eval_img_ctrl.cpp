#include "charts/ui/graph_eval_img_ctrl.h"

#include <QPainter>

#include "charts/ui/drawn_control.h"
#include "charts/ui/framed_rect.h"
#include "platform/message_box.h"
#include "platform/ui/qt_color.h"

using platform::ui::Point;

namespace {

const QColor kDragBoxColor(240, 0, 0);
const QColor kLineColor(0, 0, 255);

}  // namespace

CGraphEvalImgCtrl::CGraphEvalImgCtrl() {
  settings.message = "Processing... please wait.";
}

CGraphEvalImgCtrl::~CGraphEvalImgCtrl() {
  symbols.Clear();
  Clear();
}

void CGraphEvalImgCtrl::Clear() {
  ResetPlot();
  points.clear();
  rangeSet = false;
}

void CGraphEvalImgCtrl::LoadSymbols() {
  if (!symbols.Load(symbolStrip, symbolCount))
    platform::MessageBox({}, "Failed to load symbols3.png", "Error", platform::MB_OK);
}

std::string_view CGraphEvalImgCtrl::EmptyGraphText() const {
  return "No data.  Please run the image evaluation routine.";
}

QColor CGraphEvalImgCtrl::BackgroundColor() const {
  return platform::ui::ToQColor(backgroundColor);
}

void CGraphEvalImgCtrl::DrawGraph(QPainter& p) {
  DrawTitle(p);
  DrawPlotArea(p);
  GraphLayout& l = MutableLayout();
  const TextSize label = YLabelSize();
  const std::vector<GraphTick> yTicks = ComputeYTicks(settings, l, label.height, 5);
  const std::vector<GraphTick> xTicks = ComputeIntegerXTicks(settings, l, XLabelSize().width);
  DrawTicks(p, xTicks, yTicks);
  DrawTickLabels(p, xTicks, yTicks);
  DrawAxisTexts(p);
  DrawLegend(p);
  DrawPoints(p);
  DrawFittedLine(p);
  DrawDragBox(p);
}

void CGraphEvalImgCtrl::DrawPlotArea(QPainter& p) {
  DrawFrame(p);
  const GraphLayout& l = Layout();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(platform::ui::ToQColor(plotColor));
  DrawFramedRect(p, l.left, l.top, l.right, l.bottom);
}

void CGraphEvalImgCtrl::DrawPoints(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  const GraphLayout& l = Layout();
  bool previousDrawn = false;
  GraphPixel previous;
  for (const EvalGraphPoint& point : points) {
    const GraphPixel px = MapToPixel(settings, l, point.x, point.y);
    if (!InsidePlotForPoints(l, px)) {
      previousDrawn = false;
      continue;
    }
    int w = 0, h = 0;
    if (const MemoryBitmap* cell = symbols.GetSymbol(symbolNumber, true, symbolSize, w, h))
      DrawSymbolCentred(p, px.x, px.y, *cell, w, h);
    if (settings.connectPoints && previousDrawn) p.drawLine(previous.x, previous.y, px.x, px.y);
    previous = px;
    previousDrawn = true;
  }
}

void CGraphEvalImgCtrl::DrawFittedLine(QPainter& p) {
  if (!settings.showFittedLine) return;
  const std::optional<GraphSegment> line = FittedLineSegment(settings);
  if (!line) return;
  const GraphPixel a = MapToPixel(settings, Layout(), line->x0, line->y0);
  const GraphPixel b = MapToPixel(settings, Layout(), line->x1, line->y1);
  p.setPen(QPen(kLineColor, 2));
  p.drawLine(a.x, a.y, b.x, b.y);
}

void CGraphEvalImgCtrl::DrawDragBox(QPainter& p) {
  if (!dragBox_.active) return;
  const GraphLayout& l = Layout();
  const BoxEdges e = ClampedBoxEdges(dragBox_, l);
  p.setPen(QPen(kDragBoxColor, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(e.left, e.top), QPoint(e.right - 1, e.bottom - 1)));
  const std::string text = DragBoxReadOut(settings, l, dragBox_);
  const TextSize size = Measure(Objects().tickFont, text);
  const BoxEdges r = PlaceReadOut(e, size, l);
  p.setPen(Qt::black);
  p.setBrush(Qt::black);
  DrawFramedRect(p, r.left, r.top, r.right, r.bottom);
  p.setFont(Objects().tickFont);
  p.setPen(Qt::white);
  p.drawText(QRect(r.left + 7, r.top + 7, size.width, size.height), Qt::AlignLeft | Qt::AlignTop,
             QString::fromStdString(text).replace("\r\n", "\n"));
}

bool CGraphEvalImgCtrl::OnMouseEvent(QEvent& event) {
  const DrawnControlMouse mouse{[this](Point p) { OnLButtonDown(0, p); },
                                [this](Point p) { OnLButtonUp(0, p); },
                                [this](Point p) { OnMouseMove(0, p); }, [this] { OnMouseLeave(); }};
  return RouteDrawnControlMouse(event, mouse);
}

void CGraphEvalImgCtrl::OnLButtonDown(unsigned, Point point) {
  const GraphLayout& l = Layout();
  if (point.x >= l.left && point.x <= l.right && point.y >= l.top && point.y <= l.bottom)
    dragBox_ = {true, point.x, point.y, point.x, point.y};
  Invalidate(false);
}

void CGraphEvalImgCtrl::OnMouseMove(unsigned, Point point) {
  if (dragBox_.active) {
    dragBox_.x2 = point.x;
    dragBox_.y2 = point.y;
  }
  Invalidate(false);
  leaveTrackingArmed = false;
}

void CGraphEvalImgCtrl::OnLButtonUp(unsigned, Point) {
  dragBox_ = GraphDragBox{};
  Invalidate(false);
}

void CGraphEvalImgCtrl::OnMouseLeave() {
  leaveTrackingArmed = true;
}
