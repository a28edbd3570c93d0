#pragma once
// The reference image chosen by star quality over the image manager's list (or the run's frames
// when they are the whole list).

#include <cstdint>

#include "astrometry/star_quality.h"

class CSkyloomDlg;
class ImgFrame;

// True with the index of the sharpest image; false with 0 when no choice could be made.
bool SampleStarQuality(CSkyloomDlg& main, std::int32_t& referenceIndex, bool requireWcs);

// Measures one image into sample: its star count and the FWHM of its first 200 stars.
bool MeasureFrameStars(CSkyloomDlg& main, ImgFrame& frame, std::int32_t imageIndex, bool requireWcs,
                       bool isRunFrame, StarQualitySample& sample);
