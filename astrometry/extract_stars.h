#pragma once
// The one entry point of the two star extractors: "Default" (the internal extractor) and
// "Extended" (simplexy), their stars in one list type.

#include <cstdint>
#include <vector>

#include "astrometry/star_measurement.h"

class ImgFrame;
struct SkyBackgroundSettings;

// Width, height and the engine come from sizeFrame, the pixels from pixelFrame (the same frame
// or frames of one set); factor = downsampleIndex + 1.
std::vector<StarMeasurement> ExtractStars(const SkyBackgroundSettings& sky, ImgFrame& sizeFrame,
                                          const ImgFrame& pixelFrame, std::int32_t frameIndex,
                                          std::int32_t downsampleIndex, std::int32_t extended);
