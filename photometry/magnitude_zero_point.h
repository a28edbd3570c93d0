#pragma once
// The magnitude zero point (MZERO) of a plate-solved frame: the median difference between the
// catalog magnitudes of the frame's photometry stars and their instrumental magnitudes. Stars
// without a magnitude in the frame's band are left out.

#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "photometry/aperture_measurement.h"

class ImgFrame;
class StarCatalogPort;

struct MagnitudeZeroPoint {
  double zeroPoint = 0.0;
  double spread = 0.0;  // the median squared residual, magnitudes squared
};

// False with the reason in error. "Insufficient photometry stars" still writes result; the
// earlier refusals leave it untouched. Reseeds the calling thread's generator with the time.
// The stars are those of the frame's loaded set; without it the catalog counts as not loaded.
bool ComputeMagnitudeZeroPoint(const ImgFrame& frame, const StarCatalogPort* loadedSet,
                               int frameIndex, MagnitudeZeroPoint& result, std::string& error);

// The aperture every zero point is measured with: a circle of 4 pixels, its ring from 6 to 15.
ApertureSettings ZeroPointAperture();

// Every star swapped with an earlier one: the same single cycle for the same list every time.
// Leaves the thread's generator seeded with the time.
std::vector<const CatalogStar*> ShuffledPhotometryStars(const CatalogStarRefs& stars);
