#pragma once
// The reference image chosen by star quality over the image manager's list (or the run's frames
// when they are the whole list).

#include <cstdint>

#include "astrometry/star_quality.h"

class ImgFrame;
class RunFramesPort;
class RunStatusPort;
struct SkyBackgroundSettings;

// True with the index of the sharpest image; false with 0 when no choice could be made.
// Images the run did not load are loaded on their own (their failures go to status).
bool SampleStarQuality(const RunFramesPort& frames, const RunStatusPort& status,
                       const SkyBackgroundSettings& sky, std::int32_t& referenceIndex,
                       bool requireWcs);

// Measures one image into sample: its star count and the FWHM of its first 200 stars.
bool MeasureFrameStars(const SkyBackgroundSettings& sky, ImgFrame& frame, std::int32_t imageIndex,
                       bool requireWcs, bool isRunFrame, StarQualitySample& sample);
