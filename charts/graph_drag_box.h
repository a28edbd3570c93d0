#pragma once
// The drag box of the evaluation and standard-pair graphs: a rectangle the user drags over the
// plot, kept 1 pixel inside it, and the read-out of its extent beside it.

#include <string>

#include "charts/graph_layout.h"

struct GraphDragBox {
  bool active = false;
  int x1 = 0, y1 = 0;  // client pixels
  int x2 = 0, y2 = 0;
};

struct BoxEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The box's edges, each kept 1 pixel inside the plot rectangle.
BoxEdges ClampedBoxEdges(const GraphDragBox& box, const GraphLayout& layout);

// "    Line=[..]\r\nImgStart=[..]\r\n ImgStop=[..]\r\n  YStart=[..]\r\n
// YStop=[..]\r\nY_Extent=[..]"
std::string DragBoxReadOut(const GraphSettings& s, const GraphLayout& layout,
                           const GraphDragBox& box);

// Where the read-out's box (the text grown by 7 pixels each side) goes: right of the drag box,
// else left of it, else above it.
BoxEdges PlaceReadOut(const BoxEdges& dragBox, TextSize text, const GraphLayout& layout);
