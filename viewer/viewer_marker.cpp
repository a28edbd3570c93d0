#include "viewer/viewer_marker.h"

#include "astrometry/star_centroids.h"
#include "imagemodel/img_frame.h"

ViewPoint MarkerPosition(const PixelFrame& shown, std::int32_t x, std::int32_t y, bool centroid) {
  if (!centroid || shown.Empty()) return {static_cast<double>(x), static_cast<double>(y)};
  const StarPosition rough = Centroid5x5(shown, x, y);
  CentroidResult box;
  if (CentroidInBox(shown, static_cast<std::int32_t>(rough.x), static_cast<std::int32_t>(rough.y),
                    box, 7)
          .nonZeroPixels > 0)
    return {box.x, box.y};
  return {rough.x, rough.y};
}

void PlaceMarker(ViewerMarker& marker, ViewPoint at, const ImgFrame* first, const ImgFrame* last,
                 std::int32_t firstIndex, std::int32_t lastIndex) {
  marker.isSet = 1;
  marker.x = at.x;
  marker.y = at.y;
  marker.timeFirst = first ? first->obsTime() : 0.0;
  marker.exposureFirst = first ? first->exposure() : 0.0;
  marker.timeLast = last ? last->obsTime() : 0.0;
  marker.exposureLast = last ? last->exposure() : 0.0;
  marker.indexFirst = firstIndex;
  marker.indexLast = lastIndex;
}
