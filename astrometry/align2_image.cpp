// One target image of the star match alignment: its stars and polygons, the transform chosen
// among the polygon pairs, the optional local correction and the resampling.

#include <algorithm>
#include <cmath>
#include <optional>

#include "astrometry/align2_engine.h"
#include "astrometry/align2_run.h"
#include "astrometry/local_distortion_fit.h"
#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// The window is 30 degrees either side of a half turn, wide enough to accept a flipped frame that
// is also somewhat rotated.
constexpr double kFlipLow = 150.0;
constexpr double kFlipHigh = 210.0;

// Takes radians of either sign: 3.1 and -3.1 both come to about 177.6 degrees and count as a flip,
// while 0.02 is about 1.1 degrees and does not.
bool IsMeridianFlip(double angle) {
  const double degrees = std::abs(angle * kDegreesPerRadian);
  return degrees >= kFlipLow && degrees <= kFlipHigh;
}

// The measured x and y stay as they are, because the distortion fit needs both the original and
// the transformed position.
void TransformStars(std::span<StarMeasurement> stars, const SimilarityTransform& transform,
                    PolygonCentre centre) {
  for (StarMeasurement& s : stars) {
    const FramePoint p = ApplyTransform(transform, centre, s.x, s.y);
    s.transformedX = p.x;
    s.transformedY = p.y;
  }
}

// The fit on its own star records; matches are looked up with the stars' current corrections.
LocalCorrectionGrid FitCorrection(std::span<StarMeasurement> stars, const Align2Run& run,
                                  const SimilarityTransform& transform, bool flip) {
  std::vector<DistortionStar> fitted;
  fitted.reserve(stars.size());
  // One record per star in the same order, so an index into fitted is also an index into stars.
  for (const StarMeasurement& s : stars)
    fitted.push_back({s.x, s.y, s.transformedX, s.transformedY, 0.0, 0.0, 0});
  const ReferenceMatch match = [&](std::int32_t pass,
                                   const DistortionStar& star) -> std::optional<PixelPosition> {
    // The index comes from the record's address, so the fit must pass elements of fitted itself,
    // not copies, and the vector must not be reallocated or reordered meanwhile.
    StarMeasurement& s = stars[static_cast<std::size_t>(&star - fitted.data())];
    s.correctedX = star.correctedX;
    s.correctedY = star.correctedY;
    const std::optional<GridMatch> found = run.grid->FindMatch(pass, s);
    if (!found) return std::nullopt;
    return PixelPosition{found->x, found->y};
  };
  const RotationShift rotation{transform.angle, transform.dx, transform.dy};
  std::array<LocalCorrectionGrid, 2> grids = FitLocalDistortion(
      fitted, match, run.reference, run.reference.width, run.reference.height, rotation, flip);
  return std::move(grids[1]);
}

}  // namespace

// Works in two rounds: a short star list yields triangles and the overall transform, then a long
// full-resolution list serves the optional local correction. The target is only read until the
// final copy, so each early return leaves its pixels as they were.
std::int32_t Align2Engine::AlignImage(const Align2Carrier& carrier, Align2Run& run,
                                      std::span<std::uint16_t> target) {
  const std::int32_t w = carrier.frame.width(), h = carrier.frame.height();
  std::vector<StarMeasurement> stars = ExtractAlignStars(
      sky, carrier.frame, target, polygonStarLimit, downsample, carrier.downsampled);
  if (static_cast<std::int32_t>(stars.size()) < minStars) {
    Align2Log(status, "Align2: [%i] stars returned; [%i] are required",
              static_cast<std::int32_t>(stars.size()), minStars);
    return 1;
  }
  const LongestSideLimits limits{static_cast<double>(minLongestSide),
                                 static_cast<double>(maxLongestSide)};
  const std::vector<StarPolygon> polygons = AlignPolygons(stars, limits, maxPolygons);
  if (polygons.size() < static_cast<std::size_t>(minPolygons)) {
    Align2Log(status, "Align2: [%i] polygons returned; [%i] are required",
              static_cast<std::int32_t>(polygons.size()), minPolygons);
    return 1;
  }
  const PolygonTolerances tolerances{perimeterTolerance, sideRatioTolerance, maxVertexResidual};
  // Candidates from all the target's triangles are collected first, so the transform is chosen
  // over the whole set and not from the first triangle that fits.
  std::vector<PolygonPair> pairs;
  for (const StarPolygon& polygon : polygons)
    FindPolygonCandidates(tolerances, *run.table, polygon, pairs);
  const std::optional<SimilarityTransform> transform =
      ChooseTransform(tolerances, pairs, stars, run.cache, run.starMap, w, h);
  if (!transform) return 1;
  const bool flip = IsMeridianFlip(transform->angle);

  // Extracted anew at factor 1 and with a far higher limit, since a local fit needs many stars
  // across the frame where the triangles need few.
  std::vector<StarMeasurement> full =
      ExtractAlignStars(sky, carrier.frame, target, kAlign2FullStarLimit, 1, {});
  // Must precede DescribeStars, which files the stars by transformed position. The grid it returns
  // is dropped here: the lookups go to the reference grid in run.
  TransformStars(full, *transform, ImageCentre(w, h));
  DescribeStars(full, w, h);
  std::optional<LocalCorrectionGrid> correction;
  if (settings.distortion) correction = FitCorrection(full, run, *transform, flip);

  ComputeBuffer input(w, h, target);
  RegistrationRequest request;
  request.interpolation = settings.interpolation;
  request.input = &input;
  request.output = &carrier.output;
  request.width = w;
  request.height = h;
  // The transform leads from target to reference positions, and the resampler takes the opposite
  // motion, so all three signs change together: a dx of 3.5 becomes a shiftX of -3.5.
  request.shiftX = -transform->dx;
  request.shiftY = -transform->dy;
  request.angle = -transform->angle;
  // Without a usable correction the grid fields keep their defaults, and the overall shift and
  // rotation apply alone.
  if (correction && correction->columns > 0 && correction->rows > 0) {
    request.gridX = correction->offsetX;
    request.gridY = correction->offsetY;
    request.gridWidth = correction->columns;
    request.gridHeight = correction->rows;
    request.gridStep = correction->cellSize;
  }
  // The fit turns about the kernel's own centre, so a flipped frame needs no one-pixel shift.
  request.lanczosTable = run.lanczosTable;
  request.ringing = kAlign2Ringing;
  if (!carrier.frame.AlignRegOnDevice(request)) return 1;
  const std::span<const std::uint16_t> aligned = carrier.output.Pixels();
  // The result is copied back only once the device has reported success, so a failed resampling
  // cannot leave a half-written target.
  std::copy(aligned.begin(), aligned.end(), target.begin());
  return 0;
}
