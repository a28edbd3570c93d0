#include "astrometry/star_quality.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The median rule of the star counts and of the widths: the upper middle for an even count.
template <class T>
double MedianOf(std::vector<T> values) {
  if (values.empty()) return 0.0;
  if (values.size() == 1) return static_cast<double>(values[0]);
  if (values.size() == 2) return (static_cast<double>(values[0]) + values[1]) / 2.0;
  std::sort(values.begin(), values.end());
  return static_cast<double>(values[values.size() / 2]);
}

}  // namespace

std::vector<int> SampledImageIndexes(int n) {
  const int k = std::min(n, kMaxStarQualityImages);
  std::vector<int> indexes;
  // i x n / k in integers: the same picks as i x (1/k) x n, without the rounding that would
  // take image 4 twice and never image 5 of a set of seven.
  for (int i = 0; i < k; ++i)
    indexes.push_back(static_cast<int>(static_cast<std::int64_t>(i) * n / k));
  return indexes;
}

double MedianOfFirstValues(std::span<const double> values, int limit) {
  const std::size_t count =
      std::min(values.size(), static_cast<std::size_t>(std::clamp(limit, 0, kMaxFwhmStars)));
  return MedianOf(std::vector<double>(values.begin(), values.begin() + count));
}

bool CompareMedianFwhm(const StarQualitySample& a, const StarQualitySample& b) {
  return a.medianFwhm < b.medianFwhm;
}

std::optional<std::int32_t> ChooseReferenceSample(std::vector<StarQualitySample> samples) {
  std::vector<std::int32_t> counts;
  for (const StarQualitySample& s : samples) counts.push_back(s.starCount);
  const double g = std::max(5.0, MedianOf(counts));
  const double spread = g < 25.0 ? 0.5 : 0.25;
  std::erase_if(samples, [&](const StarQualitySample& s) {
    return s.starCount < (1.0 - spread) * g || s.starCount > (1.0 + spread) * g;
  });
  if (samples.empty()) return std::nullopt;
  const auto fewest =
      std::min_element(samples.begin(), samples.end(),
                       [](const auto& a, const auto& b) { return a.starCount < b.starCount; });
  const int o = fewest->starCount;
  for (StarQualitySample& s : samples) s.medianFwhm = MedianOfFirstValues(s.fwhms, o);
  std::stable_sort(samples.begin(), samples.end(), CompareMedianFwhm);
  return samples.front().imageIndex;
}

double ComputeVariance(std::span<const double> values) {
  return ComputeCovariance(values, values);
}

double ComputeCovariance(std::span<const double> xs, std::span<const double> ys) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  double mx = 0.0, my = 0.0;
  for (std::size_t i = 0; i < n; ++i) mx += xs[i], my += ys[i];
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += (xs[i] - mx) * (ys[i] - my);
  return sum / static_cast<double>(xs.size());
}

double MeasureStarEccentricity(std::span<const std::uint16_t> pixels, int width, int height, int x,
                               int y, int threshold) {
  constexpr int kHalfBox = 9;
  constexpr std::size_t kTooLarge = 288;
  std::vector<double> columns, rows;
  for (int r = std::max(0, y - kHalfBox); r <= std::min(height - 1, y + kHalfBox); ++r)
    for (int c = std::max(0, x - kHalfBox); c <= std::min(width - 1, x + kHalfBox); ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * width + c;
      if (i < pixels.size() && pixels[i] >= threshold) {
        columns.push_back(c);
        rows.push_back(r);
      }
    }
  if (columns.size() >= kTooLarge) return -1.0;
  if (columns.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  const double c = ComputeCovariance(columns, rows);
  Eigen::Matrix2d m;
  m << ComputeVariance(columns), c, c, ComputeVariance(rows);
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> solver(m);
  const double l1 = solver.eigenvalues()(0), l2 = solver.eigenvalues()(1);
  const double ratio = std::sqrt(std::max(l1, 0.0)) / std::sqrt(l2);
  return std::sqrt(1.0 - ratio * ratio);
}
