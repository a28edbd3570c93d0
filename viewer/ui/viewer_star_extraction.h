#pragma once
// The Star Extraction window's view of the image viewer: the shown frame's index, the marks it
// draws and the centring.

#include <vector>

#include "astrometry/ui/star_extraction_viewer.h"
#include "viewer/view_overlays.h"

class CImgViewerDlg;

class ViewerStarExtraction : public StarExtractionViewer {
 public:
  explicit ViewerStarExtraction(CImgViewerDlg& viewer) : viewer_(viewer) {}

  int CurrentImageIndex() const override;
  void SetExtractedStars(std::span<const StarMeasurement> stars) override;
  void Redraw() override;
  void CenterOnPixel(double x, double y) override;

  // The stars' image positions, as the overlays take them.
  std::span<const ViewPoint> Points() const { return points_; }

 private:
  CImgViewerDlg& viewer_;
  std::vector<ViewPoint> points_;
};
