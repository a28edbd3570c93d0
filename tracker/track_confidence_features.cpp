/*
 * Rates how much a track looks like a real moving source by stacking the frames along its path, as
 * a whole and in halves and thirds, and measuring the resulting stamps. ComputeTrackConfidence
 * fills the stamp slots, measures them into the feature record and hands that to
 * ClassifyConfidence. The thirds come first, because the positions found there are where later
 * measures look. RefineTrackOnThirds builds the thirds alone, to correct a track's position and
 * rates; both paths share the track's refined flag, so a track is refined once.
 */
#include "tracker/track_confidence_features.h"

#include <algorithm>
#include <cmath>

#include "imagemodel/img_frame.h"
#include "tracker/confidence_models.h"
#include "tracker/stamp_measures.h"

namespace {

// Rates are time per pixel, so standing still is a huge value rather than 0, and dividing a time
// by it gives practically no shift.
constexpr double kNoMotion = 1e9;
// Each set of thirds fills three consecutive slots, 3 to 5 and 8 to 10. These numbers must agree
// with StampIndex.
constexpr std::int32_t kNormalisedThirds = 3, kRawThirds = 8;

using Triple = std::array<double, 3>;

Triple Sorted(Triple v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The cast truncates, so the added half rounds positions from zero upward to the nearest pixel:
// 12.6 becomes 13.
std::int32_t Rounded(double v) {
  return static_cast<std::int32_t>(v + 0.5);
}

// An image position in the stamp's pixels, truncated.
struct StampPixel {
  std::int32_t x, y;
};
// A position that was not measured falls outside every stamp.
StampPixel ToStamp(const TrackStampSet& s, std::int32_t slot, double x, double y) {
  if (x == kNoStampPosition || y == kNoStampPosition) return {-2 * s.Side(), -2 * s.Side()};
  const TrackStamp& stamp = s.stamps[static_cast<std::size_t>(slot)];
  // The stamp's centre has index radius: with stamp.x 100 and radius 10, position 102.7 falls in
  // column 12.
  return {static_cast<std::int32_t>(x - stamp.x + s.radius),
          static_cast<std::int32_t>(y - stamp.y + s.radius)};
}

// The defaults describe a failed fit: a large residual and no travel.
struct ThirdsFit {
  std::array<StampPoint, 3> at;
  bool usable = false;
  double residual = 99.0, travel = 0.0;
};

// Measures the centroid in three consecutive slots and tests how well they lie on a straight,
// steady path. One invalid third makes the fit unusable, but the centroids are still filled in.
ThirdsFit FitThirds(const TrackStampSet& s, std::int32_t firstSlot, const ConfidenceTimes& t) {
  ThirdsFit fit;
  fit.usable = true;
  for (std::int32_t i = 0; i < 3; ++i) {
    fit.at[i] = MeasureStampCentroid(s, firstSlot + i);
    fit.usable = fit.usable && s.stamps[static_cast<std::size_t>(firstSlot + i)].valid;
  }
  if (!fit.usable) return fit;
  const StampPoint &p1 = fit.at[0], &p2 = fit.at[1], &p3 = fit.at[2];
  const double d1 = t[3] - t[2], d2 = t[4] - t[3];
  double ex, ey;
  // The two points with the longer interval between them predict the remaining one, so k stays at
  // or below 1 and does not magnify centroid errors. For intervals of 600 and 300, k is 0.5: x
  // going from 100 to 104 predicts 106, and a measured 107 leaves ex = 1. Equal intervals take the
  // other branch, which predicts the first point backwards.
  if (std::fabs(d1) > std::fabs(d2)) {
    const double k = d1 > 0.0 ? d2 / d1 : 0.0;
    ex = p3.x - (p2.x + k * (p2.x - p1.x));
    ey = p3.y - (p2.y + k * (p2.y - p1.y));
  } else {
    const double k = d2 > 0.0 ? d1 / d2 : 0.0;
    ex = p1.x - (p2.x - k * (p3.x - p2.x));
    ey = p1.y - (p2.y - k * (p3.y - p2.y));
  }
  fit.residual = std::hypot(ex, ey);
  fit.travel = std::hypot(p3.x - p1.x, p3.y - p1.y);
  return fit;
}

void RefineTrack(TrackRecord& track, const ThirdsFit& fit, const ConfidenceTimes& t,
                 const FrameSlot& firstSlot) {
  const double x1 = fit.at[0].x, y1 = fit.at[0].y, span = t[4] - t[2];
  const double dx = fit.at[2].x - x1, dy = fit.at[2].y - y1;
  // A shift of 0.1 pixel or less counts as no motion along that axis. Otherwise 4 pixels in 1200 s
  // give a rate of 300.
  const double rx = std::fabs(dx) > 0.1 ? span / dx : kNoMotion;
  const double ry = std::fabs(dy) > 0.1 ? span / dy : kNoMotion;
  track.refinedRateX = track.refinedRateXEnd = rx;
  track.refinedRateY = track.refinedRateYEnd = ry;
  // Time from the first third back to the middle of the first frame's exposure, normally negative.
  // With dt -600 and a rate of 300 the position moves back 2 pixels.
  const double dt = firstSlot.obsTime + firstSlot.exposure / 2.0 - t[2];
  // A rate is 0 only when the span is 0; the test avoids dividing by it.
  const bool moving = rx != 0.0 && ry != 0.0;
  track.refinedX = Rounded(moving ? x1 + dt / rx : x1);
  track.refinedY = Rounded(moving ? y1 + dt / ry : y1);
  track.refined = 1;
}

// The raw thirds, or the normalised ones when a long raw path bends more.
ThirdsFit ChosenThirds(const TrackStampSet& s, const ConfidenceTimes& t) {
  ThirdsFit raw = FitThirds(s, kRawThirds, t);
  ThirdsFit normalised = FitThirds(s, kNormalisedThirds, t);
  // An unusable normalised fit carries residual 99 and so hardly ever replaces the raw one. An
  // unusable raw fit has travel 0 and is returned as it is, which callers see in its usable flag.
  return raw.travel >= 7.0 && raw.residual > normalised.residual ? normalised : raw;
}

constexpr std::array<StampPart, 3> kThirds = {{{0, 3}, {1, 3}, {2, 3}}};
constexpr std::array<StampPart, 6> kNormalisedParts = {
    {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}};

void BuildThirdStacks(std::int32_t referenceTimeMode, ImgFrame& first, const TrackRecord& track,
                      TrackStampSet& stamps, std::span<const WCSSolution> frameSolutions) {
  BuildNormalisedStamps(referenceTimeMode, first, track, stamps, kThirds, frameSolutions);
  for (const StampPart& p : kThirds)
    BuildTrackStamps(referenceTimeMode, first, track, stamps, p.part, p.parts, false,
                     StampIndex(p.part, p.parts, false), frameSolutions);
}

void MeasureThirdStackFeatures(const ImgFrame& first, TrackRecord& track, const TrackStampSet& s,
                               const ConfidenceTimes& t, ConfidenceFeatures& f) {
  const ThirdsFit used = ChosenThirds(s, t);
  f.LinearityResidual = used.residual;
  f.Travel = used.travel;
  for (std::size_t i = 0; i < 3; ++i) {
    f.ThirdX[i] = used.at[i].x;
    f.ThirdY[i] = used.at[i].y;
  }
  f.ThirdsTimeSpan = t[4] - t[2];
  // The floor of 0.01 keeps the division finite when the thirds share one time. The factor 60
  // turns a rate per second into one per minute.
  f.MeasuredRate = f.Travel / std::max(0.01, f.ThirdsTimeSpan) * 60.0 * first.pixelScale();
  if (used.usable && !track.refined && !first.frameSlots().empty())
    RefineTrack(track, used, t, first.frameSlots()[0]);
}

// For each third, measure(slot of that third, its position in the slot's stamp).
template <typename Measure>
Triple AtThirds(const TrackStampSet& s, std::int32_t firstSlot, const ConfidenceFeatures& f,
                Measure measure) {
  // The positions come from the chosen fit, raw or normalised, and are converted with each slot's
  // own stamp. Sorting gives up which third a value came from, so the features hold minimum,
  // middle and maximum.
  Triple v{};
  for (std::int32_t i = 0; i < 3; ++i)
    v[i] = measure(firstSlot + i, ToStamp(s, firstSlot + i, f.ThirdX[i], f.ThirdY[i]));
  return Sorted(v);
}

void MeasureOuterRingCounts(const TrackStampSet& s, ConfidenceFeatures& f) {
  // If any raw third is invalid, all three counts stay at 99.
  Triple counts{99.0, 99.0, 99.0};
  const bool valid = std::all_of(s.stamps.begin() + kRawThirds, s.stamps.begin() + kRawThirds + 3,
                                 [](const TrackStamp& stamp) { return stamp.valid; });
  if (valid)
    counts = AtThirds(s, kRawThirds, f, [&](std::int32_t slot, StampPixel p) {
      return static_cast<double>(CountBrighterAroundPeak(s.Frame(slot), p.x, p.y));
    });
  f.RingCountMin = counts[0];
  f.RingCountMid = counts[1];
  f.RingCountMax = counts[2];
}

void MeasurePeaksAndWidths(const ImgFrame& first, const TrackStampSet& s, ConfidenceFeatures& f) {
  const Triple peaks = AtThirds(s, kNormalisedThirds, f, [&](std::int32_t slot, StampPixel p) {
    return MeanOfBlock3x3(s.Frame(slot), p.x, p.y);
  });
  f.PeakThirdMin = peaks[0];
  f.PeakThirdMid = peaks[1];
  f.PeakThirdMax = peaks[2];
  Triple widths{};
  for (std::int32_t i = 0; i < 3; ++i)
    widths[i] = MeasureStampFwhm(s.Frame(kRawThirds + i)) * 2.35482 * first.pixelScale();
  widths = Sorted(widths);
  f.FwhmThirdMin = widths[0];
  f.FwhmThirdMid = widths[1];
  f.FwhmThirdMax = widths[2];
}

void MeasureBlobFeatures(const TrackStampSet& s, ConfidenceFeatures& f) {
  Triple blobs{};
  for (std::int32_t i = 0; i < 3; ++i)
    blobs[i] = CountCompetingBlobs(s.Frame(kNormalisedThirds + i));
  blobs = Sorted(blobs);
  f.BlobCountMin = blobs[0];
  f.BlobCountMid = blobs[1];
  f.BlobCountMax = blobs[2];
}

void MeasureHalfStackFeatures(const TrackStampSet& s, ConfidenceFeatures& f) {
  // Halves and the full stack are measured at their own centroids, not at the positions of the
  // thirds.
  const auto blockMean = [&](std::int32_t slot) {
    const StampPoint at = MeasureStampCentroid(s, slot);
    const StampPixel p = ToStamp(s, slot, at.x, at.y);
    return MeanOfBlock3x3(s.Frame(slot), p.x, p.y);
  };
  f.PeakFull = blockMean(StampIndex(0, 1, true));
  const double a = blockMean(StampIndex(0, 2, true)), b = blockMean(StampIndex(1, 2, true));
  f.PeakHalfMin = std::min(a, b);
  f.PeakHalfMax = std::max(a, b);
  f.PeakHalfRatio = PeakRatio(f.PeakHalfMin, f.PeakHalfMax);
}

void MeasureAnnulusFeatures(const TrackStampSet& s, ConfidenceFeatures& f) {
  const Triple values = AtThirds(s, kRawThirds, f, [&](std::int32_t slot, StampPixel p) {
    return ComputeAnnulusNormalizedValue(s.Frame(slot), 4.0, p.x, p.y, false, {true, true, 0});
  });
  f.AnnulusThirdMin = values[0];
  f.AnnulusThirdMid = values[1];
  f.AnnulusThirdMax = values[2];
}

}  // namespace

std::int32_t ComputeTrackConfidence(std::int32_t referenceTimeMode, ImgFrame& first,
                                    TrackRecord& track, ConfidenceFeatures& out,
                                    TrackStampSet& stamps, const ConfidenceTimes& times,
                                    std::int32_t sensitivity,
                                    std::span<const WCSSolution> frameSolutions) {
  out = ConfidenceFeatures{};
  // Too few slots return class 0 with the features already reset, before any stamp is touched.
  if (stamps.stamps.size() < static_cast<std::size_t>(kConfidenceStampSlots)) return 0;
  BuildNormalisedStamps(referenceTimeMode, first, track, stamps, kNormalisedParts, frameSolutions);
  for (std::int32_t parts = 2; parts <= 3; ++parts)
    for (std::int32_t part = 0; part < parts; ++part)
      BuildTrackStamps(referenceTimeMode, first, track, stamps, part, parts, false,
                       StampIndex(part, parts, false), frameSolutions);
  // Must run before the ring, peak and annulus measures, which read ThirdX and ThirdY through
  // AtThirds.
  MeasureThirdStackFeatures(first, track, stamps, times, out);
  MeasureOuterRingCounts(stamps, out);
  MeasurePeaksAndWidths(first, stamps, out);
  MeasureBlobFeatures(stamps, out);
  out.TrackPeak = track.Peak / 9.0 / 100.0;
  MeasureHalfStackFeatures(stamps, out);
  MeasureAnnulusFeatures(stamps, out);
  // Needs the results of both the peak and the annulus measures, so it follows them.
  out.PeakOrAnnulusMin = std::min(out.PeakThirdMin, out.AnnulusThirdMin);
  out.ConfidenceClass = ClassifyConfidence(out, sensitivity);
  return out.ConfidenceClass;
}

bool RefineTrackOnThirds(std::int32_t referenceTimeMode, ImgFrame& first, TrackRecord& track,
                         TrackStampSet& stamps, const ConfidenceTimes& times,
                         std::span<const WCSSolution> frameSolutions) {
  // A refined track is a success without rebuilding any stamps.
  if (track.refined) return true;
  if (stamps.stamps.size() < static_cast<std::size_t>(kConfidenceStampSlots) ||
      first.frameSlots().empty())
    return false;
  BuildThirdStacks(referenceTimeMode, first, track, stamps, frameSolutions);
  const ThirdsFit used = ChosenThirds(stamps, times);
  // With an invalid third the track keeps its values and the caller gets false.
  if (used.usable) RefineTrack(track, used, times, first.frameSlots()[0]);
  return used.usable;
}
