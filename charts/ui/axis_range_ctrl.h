#pragma once
// CAxisRangeCtrl: two arrow thumbs on a ruled track that pick a sub-range of an interval. Graph
// windows place one beside the vertical axis and one under the horizontal axis of a plot; a
// dragged thumb calls the owner back on every mouse move.

#include <QImage>
#include <memory>

#include "charts/axis_range.h"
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
