#pragma once
// A tangent-plane plate solution of one arcsecond per pixel, north up (+y) and east left (-x),
// with (ra, dec) degrees at pixel (x, y).

#include "imagemodel/wcs_solution.h"

namespace varnu::test {

inline WCSSolution SimplePlate(double x, double y, double ra, double dec) {
  WCSSolution plate;
  plate.kind = 1;
  plate.CRPIX1 = x;
  plate.CRPIX2 = y;
  plate.CRVAL1 = ra;
  plate.CRVAL2 = dec;
  plate.CD1_1 = -1.0 / 3600.0;
  plate.CD2_2 = 1.0 / 3600.0;
  plate.ComputeCdInverse();
  return plate;
}

}  // namespace varnu::test
