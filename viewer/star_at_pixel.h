#pragma once
// Which star the star information window shows for an image pixel: the nearest known variable
// star and the nearest catalog star, one of them when they are different stars.

#include <span>

#include "astrometry/star_catalog.h"
#include "lightcurves/variable_star.h"

class RunFramesPort;
class StarCatalogPort;

struct NearestVariableStar {
  const VariableStar* star = nullptr;
  double distance = 1e9;  // pixels
};

// The star nearest to (trunc(x), trunc(y)), the earlier one on equal distances; none beyond 10
// pixels.
NearestVariableStar FindNearestVariableStar(std::span<const VariableStar> stars, double x,
                                            double y);

// The pixel distance between two sky positions (degrees) projected through the first frame's
// plate solution; 1e9 without a plate-solved first frame.
double SkyDistanceInPixels(const RunFramesPort& frames, double ra1, double dec1, double ra2,
                           double dec2);

// Both when they are one star, else the nearer one; neither when there is none.
struct StarAtPixel {
  CatalogStar* catalog = nullptr;
  const VariableStar* variable = nullptr;
  bool empty() const { return !catalog && !variable; }
};

// skyDistance: the pixel distance between the two stars' sky positions, read only when both
// exist.
StarAtPixel ChooseStarAtPixel(const NearestCatalogStar& catalog,
                              const NearestVariableStar& variable, double skyDistance);
// Among all catalog stars of the loaded set and the given variable stars.
StarAtPixel FindStarAtPixel(const RunFramesPort& frames, StarCatalogPort& catalog,
                            std::span<const VariableStar> variables, double x, double y);
