#pragma once
// The choice of a reference image by star quality: the stars of up to seven images spread over
// the set, images whose star count is far from the typical one dropped, the sharpest one kept.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr int kMaxStarQualityImages = 7;
inline constexpr int kMaxFwhmStars = 200;

struct StarQualitySample {
  std::int32_t imageIndex = 0;
  std::int32_t starCount = 0;  // every star the extraction returned
  std::vector<double> fwhms;   // of the first stars, in extraction order
  double medianFwhm = 0.0;
};

// The images of a set of n that are measured: i x (1/k) x n for i < k = min(n, 7).
std::vector<int> SampledImageIndexes(int n);

// The median of the first min(limit, 200) values: 0 for none, the mean of two, else the value
// at count / 2 of the sorted values.
double MedianOfFirstValues(std::span<const double> values, int limit);

bool CompareMedianFwhm(const StarQualitySample& a, const StarQualitySample& b);

// The image index of the sharpest sample whose star count lies in the band around the typical
// count; nothing when no sample is left.
std::optional<std::int32_t> ChooseReferenceSample(std::vector<StarQualitySample> samples);

// The elongation (0 round, towards 1 a streak) of the pixels at least threshold in the 19 x 19
// box around (x, y); -1 when 288 or more qualify (too large for a star); not a number with fewer
// than two.
double MeasureStarEccentricity(std::span<const std::uint16_t> pixels, int width, int height, int x,
                               int y, int threshold);

// Population variance and covariance (divided by the number of xs).
double ComputeVariance(std::span<const double> values);
double ComputeCovariance(std::span<const double> xs, std::span<const double> ys);
