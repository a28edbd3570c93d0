#include "charts/ui/graph_comp_star_ctrl.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "resources/resource_tables.h"

using platform::ui::Point;

namespace {

const QColor kLineColor(0, 0, 255);
constexpr int kPickBox = 7;

}  // namespace

double MedianOfPlotY(std::span<const CompStarPlotPoint> points) {
  std::vector<double> y;
  for (const CompStarPlotPoint& p : points) y.push_back(p.y);
  if (y.empty()) return 0.0;
  if (y.size() == 1) return y[0];
  if (y.size() == 2) return (y[0] + y[1]) / 2.0;
  const auto middle = y.begin() + static_cast<std::ptrdiff_t>(y.size() / 2);
  std::nth_element(y.begin(), middle, y.end());
  return *middle;
}

CGraphCompStarCtrl::CGraphCompStarCtrl() = default;

CGraphCompStarCtrl::~CGraphCompStarCtrl() {
  symbols.Clear();
  Clear();
}

void CGraphCompStarCtrl::Clear() {
  ResetPlot();
  points_.clear();
  picked_ = nullptr;
  rangeSet_ = false;
}

void CGraphCompStarCtrl::AddPoint(double x, double y, double ra, double dec, std::int32_t symbol) {
  picked_ = nullptr;  // the vector may move its points
  points_.push_back({x, y, ra, dec, false, false, symbol});
  for (CompStarPlotPoint& p : points_)
    if (p.selected && !picked_) picked_ = &p;
  if (!rangeSet_) {
    rangeSet_ = true;
    settings.xMin = settings.xMax = x;
    settings.yMin = settings.yMax = y;
    return;
  }
  settings.xMin = std::min(settings.xMin, x);
  settings.xMax = std::max(settings.xMax, x);
  settings.yMin = std::min(settings.yMin, y);
  settings.yMax = std::max(settings.yMax, y);
}

void CGraphCompStarCtrl::SetYRange(bool automatic, double span) {
  if (!automatic) {
    const double median = MedianY();
    settings.yMin = median - span * 0.5;
    settings.yMax = median + span * 0.5;
    return;
  }
  settings.yMin = settings.yMax = 0.0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const double y = points_[i].y;
    settings.yMin = i == 0 ? y : std::min(settings.yMin, y);
    settings.yMax = i == 0 ? y : std::max(settings.yMax, y);
  }
  if (settings.xMin == settings.xMax) {
    settings.xMin -= 0.5;
    settings.xMax += 0.5;
  }
  if (settings.yMin == settings.yMax) {
    settings.yMin -= 0.5;
    settings.yMax += 0.5;
  }
}

void CGraphCompStarCtrl::LoadSymbols() {
  LoadSymbolStrip(symbolStrip, 64, "Failed to load symbols1.png");
}

std::string_view CGraphCompStarCtrl::EmptyGraphText() const {
  return pickMode == 1 ? "No data.  Please use a photometry catalog such as ATLAS."
                       : "No data for this item.  Go to Graph->Generate Data";
}

int CGraphCompStarCtrl::SymbolSize() const {
  return symbolSizeLevel >= 2 && symbolSizeLevel <= 6 ? 2 * symbolSizeLevel + 1 : 3;
}

void CGraphCompStarCtrl::DrawGraph(QPainter& p) {
  DrawAxes(p);
  DrawLegend(p);
  DrawFittedLine(p);
  DrawPoints(p);
}

void CGraphCompStarCtrl::DrawFittedLine(QPainter& p) {
  if (!settings.showFittedLine) return;
  const std::optional<GraphSegment> line = FittedLineSegment(settings);
  if (!line) return;
  const GraphPixel a = MapToPixel(settings, Layout(), line->x0, line->y0);
  const GraphPixel b = MapToPixel(settings, Layout(), line->x1, line->y1);
  p.setPen(QPen(kLineColor, 2));
  p.drawLine(a.x, a.y, b.x, b.y);
}

void CGraphCompStarCtrl::DrawPoints(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::black);
  const GraphLayout& l = Layout();
  bool previousDrawn = false;
  GraphPixel previous;
  for (const CompStarPlotPoint& point : points_) {
    const GraphPixel px = MapToPixel(settings, l, point.x, point.y);
    if (!InsidePlotForPoints(l, px)) {
      previousDrawn = false;
      continue;
    }
    const int number = &point == picked_    ? selectedSymbol
                       : point.symbol == -1 ? defaultSymbol
                                            : point.symbol + 1;
    int w = 0, h = 0;
    if (const MemoryBitmap* cell =
            symbols.GetSymbol(static_cast<std::uint32_t>(number), true, SymbolSize(), w, h))
      DrawSymbolCentred(p, px.x, px.y, *cell, w, h);
    else
      p.drawEllipse(QPoint(px.x, px.y), SymbolSize() / 2, SymbolSize() / 2);
    if (settings.connectPoints && previousDrawn) p.drawLine(previous.x, previous.y, px.x, px.y);
    previous = px;
    previousDrawn = true;
  }
}

bool CGraphCompStarCtrl::Pick(Point p) {
  picked_ = nullptr;
  if (pickMode != 0 && pickMode != 1) return false;
  for (CompStarPlotPoint& point : points_) point.selected = false;
  const GraphLayout& l = Layout();
  const double x0 = PixelToDataX(settings, l, std::max(p.x - kPickBox, l.left + 1));
  const double x1 = PixelToDataX(settings, l, std::min(p.x + kPickBox, l.right - 1));
  const double y0 = PixelToDataY(settings, l, std::max(p.y - kPickBox, l.top + 1));
  const double y1 = PixelToDataY(settings, l, std::min(p.y + kPickBox, l.bottom - 1));
  const double left = std::min(x0, x1), right = std::max(x0, x1);
  const double low = std::min(y0, y1), high = std::max(y0, y1);
  const double cx = (left + right) / 2.0, cy = (low + high) / 2.0;
  double best = 0.0;
  for (CompStarPlotPoint& point : points_) {
    if (point.x < left || point.x > right || point.y < low || point.y > high) continue;
    const double d = std::hypot(point.x - cx, point.y - cy);
    if (!picked_ || d < best) {
      picked_ = &point;
      best = d;
    }
  }
  if (!picked_) return false;
  const_cast<CompStarPlotPoint*>(picked_)->selected = true;
  return true;
}

void CGraphCompStarCtrl::PickAt(Point p) {
  Pick(p);
  if (onPick) onPick(picked_);
  Invalidate(false);
}

void CGraphCompStarCtrl::RightPickAt(Point p) {
  for (CompStarPlotPoint& point : points_) point.savedSelection = point.selected;
  if (!Pick(p) && (pickMode == 0 || pickMode == 1)) {
    for (CompStarPlotPoint& point : points_) {
      point.selected = point.savedSelection;
      point.savedSelection = false;
      if (point.selected) picked_ = &point;
    }
  }
  if (onPick) onPick(picked_);
  Invalidate(false);
}

void CGraphCompStarCtrl::OnLButtonDown(unsigned, Point point) {
  PickAt(point);
}

void CGraphCompStarCtrl::OnContextMenu(platform::ui::CWnd*, Point screen) {
  if (!addToActive || (screen.x == -1 && screen.y == -1)) return;
  if (!menu_)
    if (const auto* items = resources::FindMenuTemplate(600))
      menu_ = platform::ui::CMenu::CreatePopupMenu(*items);
  platform::ui::CMenu* popup = menu_ ? menu_->GetSubMenu(0) : nullptr;
  if (!popup) return;
  popup->EnableMenuItem(kAddToActive, picked_ != nullptr);
  popup->TrackPopupMenu(screen, this);
}

bool CGraphCompStarCtrl::OnCommand(int id, int code) {
  if (id != kAddToActive) return CGraphCtrlBase::OnCommand(id, code);
  if (picked_ && addToActive) addToActive(picked_->ra, picked_->dec);
  return true;
}

bool CGraphCompStarCtrl::OnMouseEvent(QEvent& event) {
  if (event.type() == QEvent::ContextMenu) {
    const auto& menu = static_cast<QContextMenuEvent&>(event);
    OnContextMenu(this, menu.reason() == QContextMenuEvent::Keyboard
                            ? Point{-1, -1}
                            : Point{menu.globalPos().x(), menu.globalPos().y()});
    return true;
  }
  if (event.type() != QEvent::MouseButtonPress) return false;
  const auto& mouse = static_cast<QMouseEvent&>(event);
  const Point at{static_cast<int>(mouse.position().x()), static_cast<int>(mouse.position().y())};
  if (mouse.button() == Qt::LeftButton) PickAt(at);
  if (mouse.button() == Qt::RightButton) RightPickAt(at);
  return false;
}
