#include "charts/ui/graph_std_pair_ctrl.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "charts/std_pair_lines.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using platform::ui::Point;

namespace {

const QColor kFittedLineColor(255, 127, 39);
const QColor kBandColor(142, 55, 238);
const QColor kActiveDot(0, 128, 0);
const QColor kInactiveDot(224, 224, 224), kInactiveOutline(196, 196, 196);
const QColor kRingColor(240, 0, 0);
constexpr int kMenu = 725;
constexpr int kClickBox = 3;

// Half the dot's width for a size level; 0: a single pixel.
int DotHalf(int level) {
  return level >= 2 && level <= 6 ? 2 * level - 1 : 0;
}

Point PointOf(const QMouseEvent& m) {
  return {static_cast<int>(m.position().x()), static_cast<int>(m.position().y())};
}

}  // namespace

CGraphStdPairCtrl::CGraphStdPairCtrl() {
  if (const auto* items = resources::FindMenuTemplate(kMenu))
    menu_ = platform::ui::CMenu::CreatePopupMenu(*items);
}

CGraphStdPairCtrl::~CGraphStdPairCtrl() {
  symbols.Clear();
  Clear();
}

void CGraphStdPairCtrl::Clear() {
  ResetPlot();
  points.clear();
  rangeSet = false;
}

void CGraphStdPairCtrl::ShowMessage(std::string_view text) {
  settings.messageMode = true;
  settings.message = std::string(text.substr(0, 1023));
  Redraw();
}

void CGraphStdPairCtrl::LoadSymbols() {
  LoadSymbolStrip(symbolStrip, 64, "Failed to load symbols1.png");
}

double CGraphStdPairCtrl::Spread() const {
  std::vector<StdPairPoint> used;
  for (const StdMagPair* p : points) used.push_back({p->x, p->y, !p->excluded && !p->deactivated});
  return StdPairSpread(used, settings.lineSlope, settings.lineIntercept);
}

void CGraphStdPairCtrl::DrawGraph(QPainter& p) {
  DrawAxes(p);
  DrawLines(p);
  DrawDots(p);
  DrawDragBox(p);
}

void CGraphStdPairCtrl::DrawLines(QPainter& p) {
  if (!settings.showFittedLine) return;
  const double c = settings.lineSlope, d = settings.lineIntercept, s = Spread();
  const auto draw = [&](double intercept, const QColor& colour) {
    if (const auto line = ClippedPairLine(settings, Layout(), c, intercept)) {
      p.setPen(QPen(colour, 2));
      p.drawLine(line->a.x, line->a.y, line->b.x, line->b.y);
    }
  };
  draw(d, kFittedLineColor);
  draw(d - 2 * s, kBandColor);
  draw(d + 2 * s, kBandColor);
}

void CGraphStdPairCtrl::DrawDots(QPainter& p) {
  const GraphLayout& l = Layout();
  const int half = DotHalf(symbolSizeLevel);
  bool previousDrawn = false;
  GraphPixel previous;
  for (const StdMagPair* pair : points) {
    const GraphPixel px = MapToPixel(settings, l, pair->x, pair->y);
    if (!InsidePlotForPoints(l, px)) {
      previousDrawn = false;
      continue;
    }
    if (half == 0) {
      p.setPen(QPen(Qt::black, 1));
      p.drawPoint(px.x, px.y);
    } else {
      p.setPen(QPen(pair->deactivated ? kInactiveOutline : QColor(Qt::black), 1));
      p.setBrush(pair->deactivated ? kInactiveDot : kActiveDot);
      p.drawEllipse(
          QRect(QPoint(px.x - half, px.y - half), QPoint(px.x + half - 1, px.y + half - 1)));
    }
    if (pair->selected) {
      p.setPen(QPen(kRingColor, 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRect(QPoint(px.x - 4, px.y - 4), QPoint(px.x + 4, px.y + 4)));
    }
    if (settings.connectPoints && previousDrawn) {
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(previous.x, previous.y, px.x, px.y);
    }
    previous = px;
    previousDrawn = true;
  }
}

void CGraphStdPairCtrl::DrawDragBox(QPainter& p) {
  if (!dragBox_.active) return;
  const BoxEdges e = ClampedBoxEdges(dragBox_, Layout());
  p.setPen(QPen(kRingColor, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(e.left, e.top), QPoint(e.right - 1, e.bottom - 1)));
}

bool CGraphStdPairCtrl::OnMouseEvent(QEvent& event) {
  switch (event.type()) {
    case QEvent::ContextMenu: {
      const auto& menu = static_cast<QContextMenuEvent&>(event);
      OnContextMenu(this, menu.reason() == QContextMenuEvent::Keyboard
                              ? Point{-1, -1}
                              : Point{menu.globalPos().x(), menu.globalPos().y()});
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a quick second click is a press of its own
    case QEvent::MouseButtonRelease: {
      const auto& m = static_cast<const QMouseEvent&>(event);
      if (m.button() != Qt::LeftButton) return false;
      const unsigned flags = m.modifiers() & Qt::ShiftModifier ? kShiftKey : 0;
      if (event.type() == QEvent::MouseButtonRelease)
        OnLButtonUp(flags, PointOf(m));
      else
        OnLButtonDown(flags, PointOf(m));
      return true;
    }
    case QEvent::MouseMove:
      OnMouseMove(0, PointOf(static_cast<const QMouseEvent&>(event)));
      return true;
    case QEvent::Leave:
      OnMouseLeave();
      return false;
    default:
      return false;
  }
}

void CGraphStdPairCtrl::OnLButtonDown(unsigned, Point point) {
  const GraphLayout& l = Layout();
  if (point.x >= l.left && point.x <= l.right && point.y >= l.top && point.y <= l.bottom)
    dragBox_ = {true, point.x, point.y, point.x, point.y};
  Invalidate(false);
}

void CGraphStdPairCtrl::OnMouseMove(unsigned, Point point) {
  if (dragBox_.active) dragBox_.x2 = point.x, dragBox_.y2 = point.y;
  Invalidate(false);
  leaveTrackingArmed = false;
}

void CGraphStdPairCtrl::OnMouseLeave() {
  leaveTrackingArmed = true;
}

void CGraphStdPairCtrl::OnLButtonUp(unsigned flags, Point) {
  if (dragBox_.active) SelectInBox(flags);
  dragBox_ = GraphDragBox{};
  Invalidate(false);
}

void CGraphStdPairCtrl::SelectInBox(unsigned flags) {
  GraphDragBox box = dragBox_;
  if (box.x1 == box.x2) box.x1 -= kClickBox, box.x2 += kClickBox;
  if (box.y1 == box.y2) box.y1 -= kClickBox, box.y2 += kClickBox;
  const GraphLayout& l = Layout();
  const BoxEdges e = ClampedBoxEdges(box, l);
  const double xa = PixelToDataX(settings, l, e.left), xb = PixelToDataX(settings, l, e.right);
  const double ya = PixelToDataY(settings, l, e.top), yb = PixelToDataY(settings, l, e.bottom);
  const double left = std::min(xa, xb), right = std::max(xa, xb);
  const double low = std::min(ya, yb), high = std::max(ya, yb);
  const StdMagPair* last = nullptr;
  for (StdMagPair* p : points) {
    if (p->x >= left && p->x <= right && p->y >= low && p->y <= high) {
      p->selected = true;
      last = p;
    } else if (!(flags & kShiftKey)) {
      p->selected = false;
    }
  }
  if (!last)
    for (StdMagPair* p : points) p->selected = false;
  else if (centreOnSky)
    centreOnSky(last->ra1, last->dec1);
}

void CGraphStdPairCtrl::OnContextMenu(platform::ui::CWnd*, Point screen) {
  if (screen.x == -1 && screen.y == -1) return;
  platform::ui::CMenu* popup = menu_ ? menu_->GetSubMenu(0) : nullptr;
  if (!popup) return;
  const bool any = std::any_of(points.begin(), points.end(), [](auto* p) { return p->selected; });
  for (int id : {kDeactivate, kDelete, kRestore, kResetSelection}) popup->EnableMenuItem(id, any);
  popup->TrackPopupMenu(screen, this);
}

bool CGraphStdPairCtrl::OnCommand(int id, int code) {
  switch (id) {
    case kDeactivate:
      SetPairFlags(true, false);
      return true;
    case kDelete:
      SetPairFlags(true, true);
      return true;
    case kRestore:
      SetPairFlags(false, false);
      return true;
    case kResetSelection:
      for (StdMagPair* p : points) p->selected = false;
      Invalidate(false);
      return true;
    default:
      return CGraphCtrlBase::OnCommand(id, code);
  }
}

void CGraphStdPairCtrl::SetPairFlags(bool inactive, bool deleted) {
  if (!recompute) return;
  for (StdMagPair* p : points)
    if (p->selected) p->deactivated = inactive, p->deleted = deleted;
  recompute();
}
