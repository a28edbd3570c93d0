#include "viewer/ui/square_view.h"

using namespace platform::ui;

Rect KeepAspectRatio(int edge, Rect rect, double aspect) {
  if (rect.Width() <= 0 || rect.Height() <= 0 || !(aspect > 0.0)) return rect;
  const int width = static_cast<int>(rect.Height() * aspect + 0.5);
  const int height = static_cast<int>(rect.Width() / aspect + 0.5);
  switch (edge) {
    case WMSZ_LEFT:
      rect.top = rect.bottom - height;
      break;
    case WMSZ_RIGHT:
      rect.bottom = rect.top + height;
      break;
    case WMSZ_TOP:
      rect.left = rect.right - width;
      break;
    default:
      rect.right = rect.left + width;
      break;
  }
  return rect;
}
