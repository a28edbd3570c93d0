#include "astrometry/star_width.h"

#include <algorithm>
#include <cmath>

#include "improc/neighbourhood_queries.h"

namespace {

constexpr std::int32_t kProfileReach = 5;
constexpr int kSteps = 100;
constexpr double kCoarseStep = 0.25;
constexpr double kFineStep = 0.025;
constexpr double kFineStart = 1.25;  // below the best coarse sigma

struct ProfileFit {
  const PixelFrame& frame;
  std::int32_t px, py;
  double amplitude, sky;
  StarWidth best{};
  bool any = false;

  // The first of equal scores is kept, so a smaller sigma wins a tie.
  void Try(double sigma) {
    const double score = GaussianProfileResidual(frame, px, py, amplitude, sigma, sky);
    if (!any || score < best.score) best = {sigma, score};
    any = true;
  }
};

}  // namespace

double GaussianProfileResidual(const PixelFrame& frame, std::int32_t px, std::int32_t py,
                               double amplitude, double sigma, double sky) {
  double score = 0.0;
  for (std::int32_t dy = -kProfileReach; dy <= kProfileReach; ++dy)
    for (std::int32_t dx = -kProfileReach; dx <= kProfileReach; ++dx) {
      const double d2 = dx * dx + dy * dy;
      if (d2 > kProfileReach * kProfileReach || !frame.Contains(px + dx, py + dy)) continue;
      const double r =
          frame.At(px + dx, py + dy) - sky - amplitude * std::exp(-d2 / (2.0 * sigma * sigma));
      score += r * r;
    }
  return score;
}

StarWidth FitStarWidth(const PixelFrame& frame, double sky, std::int32_t peakValue, double x,
                       double y) {
  const PixelPeak peak =
      FindPeak5x5(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  const double top = peakValue == -1 ? peak.value : peakValue;
  ProfileFit coarse{frame, peak.x, peak.y, std::max(1.0, top - sky), sky};
  for (int k = 1; k <= kSteps; ++k) coarse.Try(kCoarseStep * k);
  ProfileFit fine{frame, peak.x, peak.y, coarse.amplitude, sky};
  // Repeated addition, not multiplication: near zero the sum lands on a tiny positive sigma.
  double sigma = coarse.best.sigma - kFineStart;
  for (int k = 0; k < kSteps; ++k, sigma += kFineStep)
    if (sigma > 0.0) fine.Try(sigma);
  return fine.best;
}
