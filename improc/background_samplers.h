#pragma once
// Sky background estimates from random pixel samples, drawn from the calling thread's
// ThreadRandom. Each costs a fixed number of draws whatever the frame size. An empty frame
// gives the result of a sampler that took nothing.

#include <cstdint>
#include <span>

#include "improc/pixel_frame.h"

struct MeanDeviation {
  double mean = 0.0;
  double deviation = 0.0;
};

struct LocalBackground {
  double q1 = 0.0;
  double median = 0.0;
  double q3 = 0.0;
  double mean = 0.0;
  double deviation = 0.0;
};

struct BackgroundQuantiles {
  double atFraction = 0.0;
  double median = 0.0;
  double q3 = 0.0;
};

// 512 samples above 1 (any value after 10 misses in a row), outliers rejected; a deviation of
// 0 is returned as 1.
MeanDeviation SampleBackground512(const PixelFrame& frame);
// The same samples into scratch (at least 512 floats), the mean and deviation of those inside
// the 3 IQR fences.
MeanDeviation SampleBackgroundFast(const PixelFrame& frame, std::span<float> scratch);
// tries draws within 128 pixels of (cx, cy), at most scratch.size(); fewer than 3 in-frame
// samples give 0 and 0.
MeanDeviation SampleBackgroundNear(const PixelFrame& frame, std::span<float> scratch,
                                   std::int32_t tries, std::int32_t cx, std::int32_t cy);
// 512 draws within 400 pixels of (cx, cy), every in-frame value taken.
LocalBackground SampleLocalBackground(const PixelFrame& frame, std::int32_t cx, std::int32_t cy);
// 262144 draws, values above 1; an output whose index falls outside the samples is 0.
BackgroundQuantiles SampleBackgroundQuantiles(const PixelFrame& frame, double fraction);
// Median of the values above 1 among 16384 draws; 0 when none.
double EstimateBackgroundMedian(const PixelFrame& frame);

// setPixels holds frameCount frames of width x height. counts[i] receives how many of 262144
// draws at a background above 1 reach background + i / counts.size() x 3 x noise in a random
// frame; returns the number of those draws.
double SampleExcessHistogram(std::span<const std::uint16_t> setPixels,
                             std::span<const std::uint16_t> background,
                             std::span<const std::uint16_t> noise, std::int32_t width,
                             std::int32_t height, std::int32_t frameCount,
                             std::span<std::int32_t> counts);
