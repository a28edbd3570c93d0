#pragma once
// What the Star Extraction window needs of the image viewer it belongs to.

#include <span>

#include "astrometry/star_measurement.h"

class StarExtractionViewer {
 public:
  virtual ~StarExtractionViewer() = default;
  // Index of the shown image among the run's frames.
  virtual int CurrentImageIndex() const = 0;
  // Stars to draw over the image: the window's own list, valid until the next call. Empty
  // draws none.
  virtual void SetExtractedStars(std::span<const StarMeasurement> stars) = 0;
  virtual void Redraw() = 0;
  // Centres the view on an image position and redraws.
  virtual void CenterOnPixel(double x, double y) = 0;
};
