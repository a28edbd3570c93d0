#pragma once
// The Qt side of the charts' drawn controls: their widget set up for painting without erase and
// for mouse tracking, and the widget's events turned into the control's handlers.

#include <functional>
#include <memory>

#include "platform/ui/wnd.h"

class QEvent;
class WidgetEventHook;

struct DrawnControlMouse {
  std::function<void(platform::ui::Point)> leftDown, leftUp, move;
  std::function<void()> leave;
};

// Arrow cursor, mouse tracking, opaque painting; every event of the widget goes to filter first.
std::unique_ptr<WidgetEventHook> HookDrawnControl(platform::ui::CWnd& control,
                                                  std::function<bool(QEvent&)> filter);
// Paints through OnPaint and passes size changes to OnSize; false for every other event.
bool RouteDrawnControlPaint(QEvent& event, platform::ui::CWnd& control);
// Left presses and releases and moves (true: used up), and the mouse leaving (not used up).
bool RouteDrawnControlMouse(QEvent& event, const DrawnControlMouse& mouse);
