#include "charts/ui/axis_range_ctrl.h"

#include <QPainter>

#include "charts/ui/drawn_control.h"
#include "charts/ui/framed_rect.h"
#include "foundation/paths.h"
#include "viewer/ui/widget_event_hook.h"

using platform::ui::Point;

namespace {

constexpr const char* kArrowFiles[] = {"res_axis_range_arrow_up.png",
                                       "res_axis_range_arrow_up_highlight.png",
                                       "res_axis_range_arrow_up_grabbed.png",
                                       "res_axis_range_arrow_left.png",
                                       "res_axis_range_arrow_left_highlight.png",
                                       "res_axis_range_arrow_left_grabbed.png"};

}  // namespace

CAxisRangeCtrl::CAxisRangeCtrl() = default;

CAxisRangeCtrl::~CAxisRangeCtrl() {
  for (MemoryBitmap& arrow : arrows_) arrow.Release();
  hook_.reset();
}

void CAxisRangeCtrl::PreSubclassWindow() {
  hook_ = HookDrawnControl(*this, [this](QEvent& e) {
    const DrawnControlMouse mouse{
        [this](Point p) { OnLButtonDown(0, p); }, [this](Point p) { OnLButtonUp(0, p); },
        [this](Point p) { OnMouseMove(0, p); }, [this] { OnMouseLeave(); }};
    return RouteDrawnControlMouse(e, mouse) || RouteDrawnControlPaint(e, *this);
  });
}

void CAxisRangeCtrl::CreateSurface() {
  const platform::ui::Rect r = GetWindowRect();
  width_ = r.Width();
  height_ = r.Height();
  surface_ = QImage(std::max(1, width_), std::max(1, height_), QImage::Format_RGB32);
}

void CAxisRangeCtrl::LoadArrows() {
  const std::string folder = GetExeFolder() + "/img";
  for (int i = 0; i < kArrows; ++i) LoadPngIntoMemoryBitmap(folder, arrows_[i], kArrowFiles[i]);
  const MemoryBitmap& sizing = arrows_[range.isHorizontal ? kUp : kLeft];
  range.thumbWidth = sizing.isCreated ? sizing.width : 0;
  range.thumbHeight = sizing.isCreated ? sizing.height : 0;
  arrowsLoaded_ = true;
}

void CAxisRangeCtrl::Render() {
  QPainter p(&surface_);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  DrawFramedRect(p, 0, 0, width_, height_);
  for (const RulerLine& l : LayOutAxisRange(range, width_, height_))
    p.drawLine(l.x0, l.y0, l.x1, l.y1);
  const int base = range.isHorizontal ? kUp : kLeft;
  auto imageFor = [&](bool grabbed, bool highlighted) -> const MemoryBitmap& {
    return arrows_[base + (grabbed ? 2 : highlighted ? 1 : 0)];
  };
  TransparentBlt(p, range.lowThumbX, range.lowThumbY, range.thumbWidth, range.thumbHeight,
                 imageFor(range.lowGrabbed, range.lowHighlighted));
  TransparentBlt(p, range.highThumbX, range.highThumbY, range.thumbWidth, range.thumbHeight,
                 imageFor(range.highGrabbed, range.highHighlighted));
}

bool CAxisRangeCtrl::OnPaint(QPainter& painter) {
  if (surface_.isNull()) {
    CreateSurface();
    if (!arrowsLoaded_) LoadArrows();
  }
  Render();
  painter.drawImage(0, 0, surface_);
  return true;
}

void CAxisRangeCtrl::OnSize(int, int, int) {
  if (surface_.isNull()) return;
  CreateSurface();
  Invalidate(false);
}

void CAxisRangeCtrl::OnLButtonDown(unsigned, Point point) {
  PressAxisRange(range, point.x, point.y);
  Invalidate(false);
}

void CAxisRangeCtrl::OnLButtonUp(unsigned, Point) {
  ReleaseAxisRange(range);
  Invalidate(false);
}

void CAxisRangeCtrl::OnMouseMove(unsigned, Point point) {
  if (MoveAxisRange(range, point.x, point.y) && onRangeChanged) onRangeChanged(callbackOwner);
  Invalidate(false);
  range.leaveTrackingArmed = false;
}

void CAxisRangeCtrl::OnMouseLeave() {
  LeaveAxisRange(range);
  Invalidate(false);
}

void SetUpGraphAxes(CAxisRangeCtrl& horizontal, CAxisRangeCtrl& vertical, void* owner,
                    void (*onHorizontal)(void*), void (*onVertical)(void*)) {
  AxisRangeState& h = horizontal.range;
  h.isHorizontal = true;
  h.minValue = h.lowValue = 0;
  h.maxValue = h.highValue = 1000;
  vertical.isInverted = true;
  AxisRangeState& v = vertical.range;
  v.isHorizontal = false;
  v.minValue = v.lowValue = -1000;
  v.maxValue = v.highValue = 0;
  horizontal.callbackOwner = vertical.callbackOwner = owner;
  horizontal.onRangeChanged = onHorizontal;
  vertical.onRangeChanged = onVertical;
}

void ShowGraphRanges(CAxisRangeCtrl& horizontal, CAxisRangeCtrl& vertical, const GraphSettings& g) {
  AxisRangeState& h = horizontal.range;
  h.minValue = h.lowValue = g.xMin;
  h.maxValue = h.highValue = g.xMax;
  AxisRangeState& v = vertical.range;
  v.minValue = v.lowValue = -g.yMax;
  v.maxValue = v.highValue = -g.yMin;
  horizontal.Invalidate(false);
  vertical.Invalidate(false);
}

void ApplyAxisRange(const CAxisRangeCtrl& control, GraphSettings& g) {
  if (control.range.isHorizontal) {
    g.xMin = control.range.lowValue, g.xMax = control.range.highValue;
  } else {
    g.yMax = -control.range.lowValue, g.yMin = -control.range.highValue;
  }
}
