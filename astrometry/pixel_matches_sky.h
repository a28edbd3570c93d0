#pragma once
// Whether a pixel comes back onto a sky position through a plate solution: rejects positions
// that project onto the image from behind the tangent plane.

#include "imagemodel/wcs_solution.h"

// (x, y) projects to within 0.01 degrees of (ra, dec) in right ascension (the shorter way
// round) and in declination, each taken alone.
bool PixelMatchesSky(const WCSSolution& solution, double ra, double dec, double x, double y);
