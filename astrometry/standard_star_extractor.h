#pragma once
// The Standard star extractor of the plate-solve inputs: a peak-sum map over a working image
// (the frame itself, or a smoothed and block-averaged copy), candidate selection, aperture
// photometry with a fixed aperture and duplicate removal.

#include <cstdint>
#include <optional>
#include <vector>

#include "astrometry/load_img_at_index.h"
#include "astrometry/star_measurement.h"
#include "improc/pixel_frame.h"

struct SkyBackgroundSettings;

class ImgFrame;

inline constexpr std::int32_t kStandardExtractorLimit = 9000;

// Row by row, the size of image: at each accepted peak the 9 x 9 sum of its pixels minus
// background, zero elsewhere.
std::vector<std::int32_t> BuildPeakSumMap(const PixelFrame& image, double threshold,
                                          double background);

// A temporary frame of ceil(w / factor) x ceil(h / factor) pixels on a processor-only device of
// its own: the frame smoothed with a Gaussian of sigma factor, then block-averaged. Nothing for a
// factor below 2 or a frame without pixels.
std::optional<LoadedImage> RebinFrame(const ImgFrame& frame, std::int32_t factor);

// The frame's sky background, measured on first use and kept in the frame.
double FrameBackgroundLevel(ImgFrame& frame);

// Appends the stars of frame, brightest first, in the frame's pixels (at most
// kStandardExtractorLimit + 1 of them). False when the working image could not be made.
bool ExtractStarsStandard(ImgFrame& frame, std::vector<StarMeasurement>& stars, std::int32_t factor,
                          const SkyBackgroundSettings& sky);
