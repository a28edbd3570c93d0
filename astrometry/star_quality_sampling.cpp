#include "astrometry/star_quality_sampling.h"

bool SampleStarQuality(CSkyloomDlg&, std::int32_t& referenceIndex, bool) {
  referenceIndex = 0;
  return false;
}

bool MeasureFrameStars(CSkyloomDlg&, ImgFrame&, std::int32_t, bool, bool, StarQualitySample&) {
  return false;
}
