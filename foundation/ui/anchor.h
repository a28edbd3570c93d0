#pragma once
// Anchors of resizable windows, and the size grip both resizable bases put in the corner.

#include <memory>
#include <vector>

#include "platform/ui/wnd.h"

// Fractions of the size change by which a control moves and grows.
struct Anchor {
  platform::ui::CWnd* control = nullptr;
  double moveX = 0, moveY = 0, growX = 0, growY = 0;
  platform::ui::Rect rect;  // at registration, client coordinates
};

// The anchor's rectangle for a size change of (dx, dy) from the registration size.
platform::ui::Rect AnchoredRect(const Anchor& anchor, int dx, int dy);

// Moves controls in one batch with updates held until all are placed.
class ControlMoveBatch {
 public:
  explicit ControlMoveBatch(platform::ui::CWnd* window);
  ~ControlMoveBatch();
  ControlMoveBatch(const ControlMoveBatch&) = delete;
  ControlMoveBatch& operator=(const ControlMoveBatch&) = delete;
  void Move(platform::ui::CWnd* control, const platform::ui::Rect& r);
  int size() const { return count_; }

 private:
  platform::ui::CWnd* window_;
  int count_ = 0;
};

// Creates the size grip in the bottom-right corner of the client area; null when the window
// has no sizing border.
std::unique_ptr<platform::ui::CWnd> CreateSizeGrip(platform::ui::CWnd* window);
void ShowSizeGrip(platform::ui::CWnd* grip, platform::ui::CWnd* window);
