/*
 * Fills the optional FITS cards from a plate solution's CD matrix and from the user's exposure
 * choice.
 */
#include "viewer/fits_export_cards.h"

#include <cmath>
#include <numbers>

#include "imagemodel/wcs_solution.h"

void SetPlateScaleCards(FitsExtraCards& cards, const WCSSolution& s) {
  double cdelt1 = std::hypot(s.CD1_1, s.CD2_1);
  const double cdelt2 = std::hypot(s.CD1_2, s.CD2_2);
  double g = 1.0;
  // A negative determinant means mirrored axes; CDELT1 carries that sign, and g passes it into
  // both angles.
  if (s.CD1_1 * s.CD2_2 - s.CD1_2 * s.CD2_1 < 0.0) {
    cdelt1 = -cdelt1;
    g = -1.0;
  }
  constexpr double kDegrees = 180.0 / std::numbers::pi;
  cards.cdelt1 = cdelt1;
  cards.cdelt2 = cdelt2;
  cards.crota1 = std::atan2(-g * s.CD2_1, s.CD1_1) * kDegrees;
  cards.crota2 = std::atan2(g * s.CD1_2, s.CD2_2) * kDegrees;
}

void ApplyExposureChoice(FitsExtraCards& cards, const SaveFitsOptions& options) {
  if (options.exposureChoice == kExposureFirstImage)
    cards.exposure.reset();
  else if (options.exposureChoice == kExposureCustom && cards.exposure)
    cards.exposure = options.customExposure;
}
