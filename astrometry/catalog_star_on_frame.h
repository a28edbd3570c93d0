#pragma once
// The position test of the catalog loaders: a star is kept when its rounded pixel lies on the
// frame and that pixel converts back to the star (points behind the tangent plane do not).

#include "imagemodel/wcs_solution.h"

// Wraps ra into [0, 360) in place.
bool CatalogStarOnFrame(const WCSSolution& solution, double& ra, double dec, int width, int height);
