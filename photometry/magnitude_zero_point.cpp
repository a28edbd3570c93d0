/*
 * Finds the zero point of a frame by measuring its photometry stars one after another and taking
 * the median of catalog minus instrumental magnitude. The frame and the catalog are checked first,
 * then the stars are put in a repeatable shuffled order, and stars that cannot be measured are
 * skipped until enough are accepted. The residuals against that median give the spread, so they
 * need a second pass over the accepted stars.
 */
#include "photometry/magnitude_zero_point.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog_port.h"
#include "astrometry/star_centroids.h"
#include "imagemodel/img_frame.h"
#include "improc/background_samplers.h"
#include "improc/list_statistics.h"
#include "improc/sky_background_settings.h"
#include "improc/thread_random.h"
#include "photometry/aperture_measurement.h"

namespace {

constexpr std::uint32_t kShuffleSeed = 1000;
// Counts accepted stars, not tried ones, so skipped stars do not use it up. The fixed shuffle
// makes a crowded field stop at the same stars on each run.
constexpr std::size_t kMaxAcceptedStars = 210;
constexpr std::int32_t kCentroidBox = 7;

struct AcceptedStar {
  double instrumental = 0.0;
  const CatalogStar* star = nullptr;
};

}  // namespace

// The partner index j is always below k, so no star is swapped with itself. For three stars, k = 2
// draws j from 0 and 1, then k = 1 gives j = 0. Lists of none or one skip the loop, so the
// remainder is never taken by zero.
std::vector<const CatalogStar*> ShuffledPhotometryStars(const CatalogStarRefs& stars) {
  std::vector<const CatalogStar*> order(stars.begin(), stars.end());
  const auto started = static_cast<std::uint32_t>(std::time(nullptr));
  ThreadRandom::Seed(kShuffleSeed);
  const std::size_t n = order.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::size_t k = n - 1 - i;
    const auto j = static_cast<std::size_t>(ThreadRandom::Draw()) % k;
    std::swap(order[j], order[k]);
  }
  ThreadRandom::Seed(started);
  return order;
}

namespace {}  // namespace

// The default aperture record, not the user's.
ApertureSettings ZeroPointAperture() {
  ApertureSettings aperture;
  for (ApertureShape& member : aperture.members) {
    member.semiAxisA = 4.0;
    member.semiAxisB = 4.0;
    member.rotation = 0.0;
    // The gap and the outer value are widths added in turn: 4 + 2 = 6 is the inner edge of the
    // ring and 6 + 9 = 15 the outer.
    member.annulusGap = 2.0;
    member.annulusOuter = 9.0;
    member.shape = kCircularAperture;
  }
  aperture.comparisonUsesTarget = true;
  return aperture;
}

namespace {

// The order matters: the null test on loadedSet comes before its catalog is read. The texts are
// literals, so the returned pointer stays valid.
const char* RefusalFor(const ImgFrame& frame, const StarCatalogPort* loadedSet) {
  if (!frame.plateSolutionValid()) return "Image must be plate solved";
  if (frame.plateSolution().kind == 0) return "WCS solution not found";
  if (!loadedSet || loadedSet->RunStarCatalog().stars.empty()) return "Star catalog not loaded";
  if (loadedSet->RunStarCatalog().photometryStars.size() < 3)
    return "No suitable photometry stars found";
  return nullptr;
}

// Holds references to the frame's solution and the loaded set, so it must not outlive them. The
// background starts at zero and has to be filled in before MeasureFlux is called.
struct ZeroPointMeasure {
  PixelFrame pixels;
  const WCSSolution& solution;
  const StarCatalogPort& loadedSet;
  double background = 0.0;
  ApertureSettings aperture = ZeroPointAperture();
};

// The flux at the star's catalog position, or nothing when it cannot be measured.
std::optional<double> MeasureFlux(const ZeroPointMeasure& m, const CatalogStar& star) {
  // Brings the right ascension into 0 to 360 degrees, also when it is negative: -10 becomes 710
  // and then 350.
  const PixelPosition p = m.solution.SkyToPixel(std::fmod(star.ra + 720.0, 360.0), star.dec);
  // Written as a negated test so that a NaN position is refused too, before the casts to integer
  // below.
  if (!(p.x >= 0.0 && p.y >= 0.0 && p.x < m.pixels.width && p.y < m.pixels.height))
    return std::nullopt;  // no centroid off the frame
  const StarPosition centroid = FindStarCentroidAboveBackground(
      m.pixels, m.background, m.loadedSet.StarSearchRadius(), static_cast<std::int32_t>(p.x),
      static_cast<std::int32_t>(p.y));
  if (!centroid.found) return std::nullopt;
  // The second fit refines the first centroid. When it does not succeed, the first position is
  // kept and the star is still measured.
  CentroidResult box{centroid.x, centroid.y, 0, 0.0};
  double x = centroid.x;
  double y = centroid.y;
  if (CentroidInBox(m.pixels, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), box,
                    kCentroidBox)
          .fitted) {
    x = box.x;
    y = box.y;
  }
  const ApertureResult r =
      MeasureApertureCircular(m.pixels, m.aperture, m.loadedSet.SkyBackground(), x, y, 0);
  // A flux of zero or less has no logarithm, so it must not reach the caller.
  if (r.peakSignificance < 3.0 || r.flux <= 0.0) return std::nullopt;
  return r.flux;
}

}  // namespace

bool ComputeMagnitudeZeroPoint(const ImgFrame& frame, const StarCatalogPort* loadedSet,
                               int frameIndex, MagnitudeZeroPoint& result, std::string& error) {
  error.clear();
  if (const char* refusal = RefusalFor(frame, loadedSet)) {
    error = refusal;
    return false;
  }
  const StarCatalog& catalog = loadedSet->RunStarCatalog();
  const auto order = ShuffledPhotometryStars(catalog.photometryStars);
  ZeroPointMeasure m{PixelFrame{frame.pixels(), frame.width(), frame.height()},
                     frame.plateSolution(), *loadedSet};
  m.background = EstimateBackgroundMedian(m.pixels);

  std::vector<AcceptedStar> accepted;
  std::vector<double> differences;
  for (const CatalogStar* star : order) {
    // An empty frame ends the loop with nothing accepted, and the call then fails for too few
    // stars.
    if (accepted.size() >= kMaxAcceptedStars || m.pixels.Empty()) break;
    // A star without a magnitude in the frame's band tells nothing of the zero point.
    const double catalogMagnitude = GetCatalogStarMagnitude(catalog, *star, frameIndex);
    if (catalogMagnitude == 0.0) continue;
    const std::optional<double> flux = MeasureFlux(m, *star);
    if (!flux) continue;
    // A flux of 10000 gives -10; with a catalog magnitude of 14 the star votes for a zero point of
    // 24.
    const double instrumental = -2.5 * std::log10(*flux);
    accepted.push_back({instrumental, star});
    differences.push_back(catalogMagnitude - instrumental);
  }
  result.zeroPoint = MedianOfList(differences);
  std::vector<double> squares;
  for (const AcceptedStar& a : accepted) {
    const double r =
        GetCatalogStarMagnitude(catalog, *a.star, frameIndex) - (result.zeroPoint + a.instrumental);
    // Residuals of 0.1, -0.2 and 0.3 give squares of 0.01, 0.04 and 0.09 and so a spread of 0.04.
    squares.push_back(r * r);
  }
  result.spread = MedianOfList(squares);
  // The refusal above counted catalog stars; this counts those really measured, and comes after
  // result is written.
  if (accepted.size() < 3) {
    error = "Insufficient photometry stars";
    return false;
  }
  return true;
}
