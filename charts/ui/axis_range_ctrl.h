#pragma once
// CAxisRangeCtrl: two arrow thumbs on a ruled track that pick a sub-range of an interval. Graph
// windows place one beside the vertical axis and one under the horizontal axis of a plot; a
// dragged thumb calls the owner back on every mouse move.

#include <QImage>
#include <memory>

#include "charts/axis_range.h"
#include "charts/graph_layout.h"
#include "charts/ui/memory_bitmap.h"
#include "platform/ui/wnd.h"

class WidgetEventHook;

class CAxisRangeCtrl : public platform::ui::CWnd {
 public:
  enum Arrow { kUp, kUpHighlight, kUpGrabbed, kLeft, kLeftHighlight, kLeftGrabbed, kArrows };

  CAxisRangeCtrl();
  ~CAxisRangeCtrl() override;

  // Owners write these after the window exists and read them in the callback; a write shows at
  // the next repaint. The range state keeps min <= low <= high <= max for what the mouse sets.
  bool isInverted = false;  // for the owner; the control does not read it
  void (*onRangeChanged)(void* owner) = nullptr;
  void* callbackOwner = nullptr;
  AxisRangeState range;

  const MemoryBitmap& ArrowImage(Arrow arrow) const { return arrows_[arrow]; }
  bool SurfaceCreated() const { return !surface_.isNull(); }
  // The control's last painted picture.
  const QImage& Surface() const { return surface_; }

  void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
  void OnLButtonUp(unsigned flags, platform::ui::Point point);
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  void OnMouseLeave();
  void OnSize(int type, int cx, int cy) override;
  bool OnPaint(QPainter& painter) override;
  void PreSubclassWindow() override;

 private:
  void CreateSurface();
  void LoadArrows();
  void Render();

  MemoryBitmap arrows_[kArrows];
  bool arrowsLoaded_ = false;
  int width_ = 10, height_ = 10;
  QImage surface_;
  std::unique_ptr<WidgetEventHook> hook_;
};

// A graph window's pair: the horizontal control over 0 .. 1000, the vertical one inverted over
// -1000 .. 0 (it holds the y range negated, so that its top is the y maximum); both call the
// owner back.
void SetUpGraphAxes(CAxisRangeCtrl& horizontal, CAxisRangeCtrl& vertical, void* owner,
                    void (*onHorizontal)(void*), void (*onVertical)(void*));
// Both controls' limits and selections to the graph's ranges, then repainted.
void ShowGraphRanges(CAxisRangeCtrl& horizontal, CAxisRangeCtrl& vertical, const GraphSettings& g);
// The graph's x range from the horizontal control's selection, or its y range from the vertical
// one's.
void ApplyAxisRange(const CAxisRangeCtrl& control, GraphSettings& g);
