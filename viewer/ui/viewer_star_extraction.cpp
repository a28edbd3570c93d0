#include "viewer/ui/viewer_star_extraction.h"

#include "viewer/ui/img_viewer_dlg.h"

int ViewerStarExtraction::CurrentImageIndex() const {
  return viewer_.firstIndex;
}

void ViewerStarExtraction::SetExtractedStars(std::span<const StarMeasurement> stars) {
  points_.clear();
  points_.reserve(stars.size());
  for (const StarMeasurement& s : stars) points_.push_back({s.x, s.y});
}

void ViewerStarExtraction::Redraw() {
  viewer_.Redraw();
}

void ViewerStarExtraction::CenterOnPixel(double x, double y) {
  viewer_.CenterOnPixel(x, y);
}
