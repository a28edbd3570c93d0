/*
 * Draws the plot's title, notes and plot area and lets the mouse select, move and resize them. A
 * press stores a grip in activeGrip, GetRect previews the drag by adding the mouse travel held in
 * the shared context to rect, and the release writes that same travel into rect for good. The
 * context's buttonDown flag therefore has to be cleared once the release is handled, or GetRect
 * would add the travel a second time. The claimed argument tells an element that the event is
 * already taken, which makes a press deselect it. Fonts come from CreateGdiObjects, which has to
 * run before anything is measured or drawn.
 */
#include "lightcurves/ui/lightcurve_elements.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "foundation/printf_text.h"

using platform::ui::Point;

namespace {

QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).replace("\r\n", "\n");
}

// QRect built from two corner points includes both, while right and bottom are exclusive here,
// hence the minus one: left 10 and right 20 give a width of 10.
QRect ToQRect(const ElementRect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

int GripCursor(int grip) {
  // Same order as the points in DrawGrips: 0 is the top left corner, then clockwise to 7 at the
  // middle of the left side. Opposite grips share a cursor, such as 2 and 6.
  static constexpr int kCursors[] = {kCursorSizeNwse, kCursorSizeNs,   kCursorSizeNesw,
                                     kCursorSizeWe,   kCursorSizeNwse, kCursorSizeNs,
                                     kCursorSizeNesw, kCursorSizeWe,   kCursorSizeAll};
  return grip >= 0 && grip <= 8 ? kCursors[grip] : kCursorArrow;
}

QFont LightcurveFont(int points, int dpi) {
  QFont font("Consolas");
  font.setStyleHint(QFont::Monospace);
  // A point is 1/72 inch, so 10 points at 96 dpi give 960 / 72 = 13 pixels. The lower bound of 1
  // is needed because Qt rejects a pixel size of zero or less.
  font.setPixelSize(std::max(1, points * dpi / 72));
  return font;
}

QSize LightcurveTextSize(const QFont& font, const std::string& text) {
  return QFontMetrics(font)
      .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, Text(text))
      .size();
}

void CLightcurveElement::DrawGrips(QPainter& p, const ElementRect& r) {
  p.save();
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(255, 0, 0), 1));
  const int midX = static_cast<int>((r.left + r.right) * 0.5);
  const int midY = static_cast<int>((r.top + r.bottom) * 0.5);
  const QPoint grips[] = {{r.left, r.top},    {midX, r.top},       {r.right, r.top},
                          {r.right, midY},    {r.right, r.bottom}, {midX, r.bottom},
                          {r.left, r.bottom}, {r.left, midY}};
  for (const QPoint& g : grips) p.drawEllipse(QRect(g.x() - 5, g.y() - 5, 10, 10));
  p.restore();
}

// rect itself stays untouched during the drag, so each call applies the whole travel since the
// press and no rounding or error builds up between moves.
ElementRect CLightcurveElement::GetRect() const {
  if (!context_.buttonDown) return rect;
  return ApplyGripDelta(rect, activeGrip, context_.mousePoint.x - context_.buttonDownPoint.x,
                        context_.mousePoint.y - context_.buttonDownPoint.y);
}

bool CLightcurveElement::HitTest(int x, int y) const {
  const ElementRect r = GetRect();
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// A selected element still answers when the event is claimed, so its grips keep their cursor over
// a neighbour. Grips are tested before the body because their circles reach 5 pixels beyond the
// rectangle.
bool CLightcurveElement::OnMouseMove(Point p, const LightcurveGraphSettings& g, bool claimed) {
  if ((claimed && !selected) || !Shown(g)) return false;
  const ElementRect r = GetRect();
  if (selected) {
    const int grip = HitTestGrip(p.x, p.y, r);
    if (grip >= 0) {
      context_.cursorId = GripCursor(grip);
      return true;
    }
  }
  if (!HitTest(p.x, p.y)) return false;
  context_.cursorId = kCursorSizeAll;
  return true;
}

bool CLightcurveElement::OnLButtonDown(Point p, const LightcurveGraphSettings& g, bool claimed) {
  if (claimed) {
    activeGrip = -1;
    selected = false;
    return false;
  }
  if (!Shown(g)) return false;
  const bool inside = HitTest(p.x, p.y);
  activeGrip = -1;
  // Grips count only on an element that was selected before this press. The first click on a
  // corner therefore starts a move (grip 8), and only a later one resizes.
  if (selected) {
    const int grip = HitTestGrip(p.x, p.y, GetRect());
    if (grip >= 0) {
      activeGrip = grip;
      return true;
    }
  }
  if (inside) {
    activeGrip = 8;
    selected = true;
    return true;
  }
  selected = false;
  return false;
}

bool CLightcurveElement::OnLButtonUp(Point, const LightcurveGraphSettings& g) {
  if (!Shown(g) || activeGrip < 0) return false;
  const int dx = context_.mousePoint.x - context_.buttonDownPoint.x;
  const int dy = context_.mousePoint.y - context_.buttonDownPoint.y;
  rect = ApplyGripDelta(rect, activeGrip, dx, dy);
  // A plain click has no travel and leaves moved as it was.
  if (dx != 0 || dy != 0) moved = true;
  return true;
}

// Leaves its pen set on the painter, so the caller has to save and restore the state, as DrawText
// does.
void CLightcurveElement::FrameWhileDragged(QPainter& p, const ElementRect& r) const {
  if (activeGrip >= 0 && context_.buttonDown) {
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawRect(ToQRect(r));
  } else {
    p.setPen(QPen(Qt::black, 1));
  }
}

void CLightcurveElement::DrawText(QPainter& p, const QFont& font, const std::string& text,
                                  int alignment) {
  p.save();
  p.setFont(font);
  const ElementRect r = GetRect();
  FrameWhileDragged(p, r);
  // The frame may have left a red pen, which would colour the text.
  p.setPen(Qt::black);
  p.drawText(QRect(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top)),
             alignment | Qt::AlignTop | Qt::TextDontClip, Text(text));
  if (selected) DrawGrips(p, r);
  p.restore();
}

// With plotType "Raw" and label "X" the result is "Raw: X", or "X" when omitPlotType is set. An
// empty label, or a labelSource other than 0 and 1, yields plotType alone, even with omitPlotType
// set.
std::string CLightcurveTitle::ComposeText(const LightcurveGraphSettings& g) const {
  std::string label;
  if (g.labelSource == 0)
    label = objectText.empty() ? "<Unnamed object>" : objectText;
  else if (g.labelSource == 1)
    label = g.customLabel;
  if (label.empty()) return plotType;
  return g.omitPlotType ? label : plotType + ": " + label;
}

void CLightcurveTitle::CreateGdiObjects(const LightcurveGraphSettings& g) {
  font_ = LightcurveFont(g.titleFontSize, context_.dpi);
}

void CLightcurveTitle::Draw(QPainter& p, const LightcurveGraphSettings& g) {
  if (g.showTitle) DrawText(p, font_, ComposeText(g), Qt::AlignHCenter);
}

QSize CLightcurveNotes::Measure(const LightcurveGraphSettings& g) const {
  if (text.empty() || !g.showNotes) return {0, 0};
  return LightcurveTextSize(font_, text);
}

void CLightcurveNotes::CreateGdiObjects(const LightcurveGraphSettings& g) {
  font_ = LightcurveFont(g.notesFontSize, context_.dpi);
}

void CLightcurveNotes::Paint(QPainter& p, const LightcurveGraphSettings& g) {
  if (g.showNotes) DrawText(p, font_, text, Qt::AlignLeft);
}

void CLightcurvePlotArea::Draw(QPainter& p, const LightcurveGraphSettings&) {
  if (selected) DrawGrips(p, context_.PlotRect());
}

// While selected, copies the live rectangle into the shared context, so whatever reads PlotRect
// follows the drag. Hovering over an edge of an unselected area changes the cursor but returns
// false.
bool CLightcurvePlotArea::OnMouseMove(Point p, const LightcurveGraphSettings&, bool claimed) {
  if (claimed && !selected) return false;
  const int edge = HitTestEdge(p.x, p.y, context_.PlotRect());
  if (edge >= 0) context_.cursorId = GripCursor(edge);
  if (!selected) return false;
  const ElementRect r = GetRect();
  context_.plotLeft = r.left;
  context_.plotTop = r.top;
  context_.plotRight = r.right;
  context_.plotBottom = r.bottom;
  return true;
}

bool CLightcurvePlotArea::OnLButtonDown(Point p, const LightcurveGraphSettings&, bool claimed) {
  if (claimed) {
    activeGrip = -1;
    selected = false;
    return false;
  }
  // Only an edge selects the area. A press in the interior returns false and deselects it, which
  // leaves that press free for selecting points.
  activeGrip = HitTestEdge(p.x, p.y, context_.PlotRect());
  selected = activeGrip >= 0;
  return selected;
}

bool CLightcurvePlotArea::OnLButtonUp(Point, const LightcurveGraphSettings&) {
  if (activeGrip < 0) return false;
  const int dx = context_.mousePoint.x - context_.buttonDownPoint.x;
  const int dy = context_.mousePoint.y - context_.buttonDownPoint.y;
  rect = ApplyGripDelta(rect, activeGrip, dx, dy);
  if (dx != 0 || dy != 0) moved = true;
  return true;
}
