#pragma once
// The viewer's two markers: where the user marked an object, on which frames and when.

#include <cstdint>

#include "improc/pixel_frame.h"
#include "viewer/view_overlays.h"

class ImgFrame;

struct ViewerMarker {
  double timeFirst = 0.0, timeLast = 0.0;          // of the frames at the first and last index
  double exposureFirst = 0.0, exposureLast = 0.0;  // seconds
  double x = 0.0, y = 0.0;                         // image pixels
  std::uint8_t isSet = 0;
  std::int32_t indexFirst = 0, indexLast = 0;

  OverlayMarker Overlay() const { return {isSet != 0, x, y, indexFirst, indexLast}; }
};

// Where a marker set on image pixel (x, y) of the shown pixels goes: with centroid, the centroid
// in a 7-pixel box around the 5x5 centroid (the 5x5 one when the box finds nothing); without,
// the pixel itself.
ViewPoint MarkerPosition(const PixelFrame& shown, std::int32_t x, std::int32_t y, bool centroid);

// The marker set at a position on the frames now shown (first and last may be null).
void PlaceMarker(ViewerMarker& marker, ViewPoint at, const ImgFrame* first, const ImgFrame* last,
                 std::int32_t firstIndex, std::int32_t lastIndex);
