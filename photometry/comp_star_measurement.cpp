/*
 * Measures the comparison stars on one frame in two passes. MeasureOne first finds each star
 * through the plate solution, centroids it and takes its flux; MeasureCompStarFrame then derives
 * each magnitude from the fluxes of the others. The passes can't be merged, because a star's zero
 * point also needs stars that come later in the list.
 */
#include "photometry/comp_star_measurement.h"

#include <algorithm>
#include <cmath>

#include "astrometry/star_centroids.h"

namespace {

constexpr std::int32_t kCentroidBox = 7;
constexpr std::int32_t kComparisonMember = 1;

// The floor of 1 keeps the logarithm finite for a zero or negative flux, which gives 0; a flux of
// 10000 gives -10.
double Instrumental(double flux) {
  return -2.5 * std::log10(std::max(flux, 1.0));
}

// Upper middle of the sorted values, as every zero point of the program takes it.
double UpperMedian(std::vector<double> v) {
  const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), middle, v.end());
  return *middle;
}

std::optional<CompStarMeasurement> MeasureOne(const CompStarMeasureSetup& setup,
                                              const WCSSolution& plate, const PixelFrame& image,
                                              const ComparisonEntry& star) {
  const PixelPosition at = plate.SkyToPixel(star.ra, star.dec);
  // Written as a negated test so that a NaN position is refused too.
  if (!(at.x >= 0 && at.y >= 0 && at.x < image.width && at.y < image.height)) return std::nullopt;
  const BrightestPixel bright = FindBrightestPixel(image, 1, static_cast<std::int32_t>(at.x + 0.5),
                                                   static_cast<std::int32_t>(at.y + 0.5));
  if (bright.x < 0) return std::nullopt;
  CentroidResult centroid{bright.x + 0.5, bright.y + 0.5};
  CentroidInBox(image, bright.x, bright.y, centroid, kCentroidBox);
  const ApertureResult a =
      setup.aperture.Member(kComparisonMember).shape == kCircularAperture
          ? MeasureApertureCircular(image, setup.aperture, setup.sky, centroid.x, centroid.y,
                                    kComparisonMember, setup.gain)
          : MeasureApertureElliptical(image, setup.aperture, setup.sky, centroid.x, centroid.y,
                                      kComparisonMember, setup.gain);
  const SkyPosition sky = plate.PixelToSky(centroid.x, centroid.y);
  CompStarMeasurement m;
  m.flux = a.flux;
  m.snr = a.snr;
  m.ra = sky.ra;
  m.dec = sky.dec;
  return m;
}

}  // namespace

std::vector<std::optional<CompStarMeasurement>> MeasureCompStarFrame(
    const CompStarMeasureSetup& setup, const CompStarFrame& frame,
    std::span<const ComparisonEntry> stars) {
  const WCSSolution& plate = frame.solution ? *frame.solution : setup.solution;
  std::vector<std::optional<CompStarMeasurement>> out;
  for (const ComparisonEntry& star : stars) {
    out.push_back(MeasureOne(setup, plate, frame.pixels, star));
    if (out.back()) out.back()->time = frame.time;
  }
  // With one other star of magnitude 15 and flux 10000 the offset is 15 + 10 = 25, so a flux of
  // 1000 gives -7.5 + 25 = 17.5. A check star gets a magnitude but lends no offset, and a star
  // without usable others keeps its default magnitude.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (!out[i]) continue;
    std::vector<double> offsets;
    for (std::size_t j = 0; j < stars.size(); ++j)
      if (j != i && out[j] && !(stars[j].flags & kCompStarCheck))
        offsets.push_back(stars[j].magnitude - Instrumental(out[j]->flux));
    if (!offsets.empty()) out[i]->magnitude = Instrumental(out[i]->flux) + UpperMedian(offsets);
  }
  return out;
}
