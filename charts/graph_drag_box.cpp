/*
 * Works out what the drag box shows: its edges inside the plot, the text describing them in data
 * units, and the place for that text. The read-out clamps the box itself, while PlaceReadOut takes
 * edges that the caller supplies.
 */
#include "charts/graph_drag_box.h"

#include <algorithm>

#include "foundation/printf_text.h"

namespace {
constexpr int kReadOutPad = 7;
}  // namespace

// The corners may come in any order, as the user can drag any way, so they are sorted first and
// then each edge is held off its own plot border. In a plot from 50 to 450, 10 and 900 become 51
// and 449.
BoxEdges ClampedBoxEdges(const GraphDragBox& box, const GraphLayout& l) {
  BoxEdges e{std::min(box.x1, box.x2), std::min(box.y1, box.y2), std::max(box.x1, box.x2),
             std::max(box.y1, box.y2)};
  if (e.left <= l.left) e.left = l.left + 1;
  if (e.right >= l.right) e.right = l.right - 1;
  if (e.top <= l.top) e.top = l.top + 1;
  if (e.bottom >= l.bottom) e.bottom = l.bottom - 1;
  return e;
}

std::string DragBoxReadOut(const GraphSettings& s, const GraphLayout& l, const GraphDragBox& box) {
  const BoxEdges e = ClampedBoxEdges(box, l);
  const int tickSpan = l.bottomYTick - l.topYTick;
  // Measured against the tick span, the same scale the data mapping uses: 150 of 300 pixels over a
  // y range of 30 gives 15.
  const double extent = tickSpan != 0 ? static_cast<double>(e.bottom - e.top) / tickSpan *
                                            (s.yMax - s.yMin) * s.yLabelScale
                                      : 0.0;
  return PrintfText(
      "    Line=[%.2f]\r\nImgStart=[%.1f]\r\n ImgStop=[%.1f]\r\n  YStart=[%.1f]\r\n   "
      "YStop=[%.1f]\r\nY_Extent=[%.2f]",
      s.lineIntercept, PixelToDataX(s, l, e.left), PixelToDataX(s, l, e.right),
      PixelToDataY(s, l, e.bottom), PixelToDataY(s, l, e.top), extent);
}

BoxEdges PlaceReadOut(const BoxEdges& box, TextSize text, const GraphLayout& l) {
  const int w = text.width + 2 * kReadOutPad;
  const int h = text.height + 2 * kReadOutPad;
  BoxEdges r{box.right + kReadOutPad, box.top, box.right + kReadOutPad + w, box.top + h};
  // The left place is tested only after the right one has failed, and the place above is taken as
  // it comes.
  if (r.right > l.right)
    r = {box.left - kReadOutPad - w, box.top, box.left - kReadOutPad, box.top + h};
  if (r.left < l.left)
    r = {box.left, box.top - kReadOutPad - h, box.left + w, box.top - kReadOutPad};
  return r;
}
