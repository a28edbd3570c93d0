#include "astrometry/align_wcs.h"

bool AlignWCS(AlignWcsContext&, std::int32_t& referenceIndex) {
  referenceIndex = -1;
  return false;
}
