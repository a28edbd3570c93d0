#include "tracker/fast_track_scoring.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "astrometry/star_centroids.h"
#include "astrometry/trail_fit.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/wcs_solution.h"
#include "platform/cpu_count.h"
#include "tracker/fast_detection.h"
#include "tracker/fast_run_frames.h"
#include "tracker/fast_tracker_params.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr std::size_t kThreadedMergeAbove = 10000;

double HitScore(const FastTrackerParams& p, const FastTrackRecord& t, std::size_t k) {
  double score = 0.0;
  const double e = t.HitEccentricity[k], length = t.HitLength[k];
  if (t.MinLength < p.ShapeTestLength && t.HitShapeDistance[k] > p.ShapeDistanceLimit)
    score -= 5000;
  if (e >= 0 && e < 0.4)
    score -= 2000;
  else if (e >= 0 && e < 0.5)
    score -= 1000;
  if (length > 30) score += 300;
  if (length > 50) score += 300;
  if (t.Rate > p.StreakRate && length < 15) score -= 2000;
  if (t.Rate > 4 * p.StreakRate && (length < 10 || (e >= 0 && e < 0.6))) score -= 10000;
  return score;
}

// The scale of frame i when it has one, else the first frame's.
double PixelScaleOf(const FastRunFrames& frames, std::int32_t i) {
  if (frames.Has(i) && frames.frames[std::size_t(i)].pixelScale > 0)
    return frames.frames[std::size_t(i)].pixelScale;
  return frames.frames.empty() ? 0.0 : frames.frames.front().pixelScale;
}

void MarkDuplicatesOf(const FastTrackerParams& p, const FastRunFrames& frames,
                      const FastTrackRecord& a, std::vector<FastTrackRecord*>& later,
                      bool threaded) {
  if (!threaded) {
    for (FastTrackRecord* b : later) MarkDuplicate(p, frames, a, *b);
    return;
  }
  const auto cores = static_cast<unsigned>(platform::UsableCpuCount());
  const std::size_t w = std::clamp<std::size_t>(cores > 2 ? cores - 2 : 1, 1, 8);
  std::vector<std::jthread> workers;
  for (std::size_t j = 0; j < w; ++j)
    workers.emplace_back([&, j] {
      for (std::size_t i = j; i < later.size(); i += w) MarkDuplicate(p, frames, a, *later[i]);
    });
}

// Hit i's place and its sky position through its frame's solution.
void MoveHit(const FastRunFrames& frames, FastTrackRecord& t, std::size_t i, double x, double y) {
  t.HitX[i] = static_cast<float>(x);
  t.HitY[i] = static_cast<float>(y);
  if (const WCSSolution* solution = frames.SolutionOf(t.HitImage[i])) {
    const SkyPosition sky = solution->PixelToSky(x, y);
    t.HitRA[i] = sky.ra;
    t.HitDec[i] = sky.dec;
  }
}

// The track's travel during the hit frame's exposure, pixels.
PixelPosition HitTrail(const FastRunFrames& frames, const FastTrackRecord& t, std::size_t i) {
  const double exposure = frames.frames[std::size_t(t.HitImage[i])].exposure;
  return {t.VelX * exposure, t.VelY * exposure};
}

// The hit's trail as the frame shows it: its length, along the track's motion.
PixelPosition ShownTrail(const FastTrackRecord& t, std::size_t i, PixelPosition travel) {
  const double shown = TrailLengthOfStreak(t.HitLength[i]);
  const double length = std::hypot(travel.x, travel.y);
  if (!(shown > 0.0) || !(length > 0.0)) return travel;
  return {travel.x * shown / length, travel.y * shown / length};
}

}  // namespace

void UpdateTrackMotion(const FastRunFrames& frames, FastTrackRecord& t, bool force) {
  if ((!force && t.HitCount < 3) || t.HitCount < 2 || t.HitCount > kFastTrackMaxHits) return;
  const std::size_t last = static_cast<std::size_t>(t.HitCount - 1);
  const double lastStep =
      std::hypot(t.HitX[last] - t.HitX[last - 1], t.HitY[last] - t.HitY[last - 1]);
  const std::size_t ref = force || lastStep < 25.0 ? 0 : last - 1;
  if (!frames.Has(t.HitImage[ref]) || !frames.Has(t.HitImage[last])) return;
  const double dt = std::abs(frames.Time(t.HitImage[ref]) - frames.Time(t.HitImage[last]));
  const double dx = t.HitX[last] - t.HitX[ref], dy = t.HitY[last] - t.HitY[ref];
  t.VelX = std::abs(dt) <= 0.000001 ? 0.0 : dx / dt;
  t.VelY = std::abs(dt) <= 0.000001 ? 0.0 : dy / dt;
  const bool samePixel = dx == 0 && dy == 0;
  const bool sameSky = t.HitRA[ref] == t.HitRA[last] && t.HitDec[ref] == t.HitDec[last];
  if (samePixel || sameSky) {
    t.Rate = 0.0001f;
    t.PA = 0.0f;
  } else {
    const SkyMotion m =
        MotionRateAndPA(t.HitRA[ref], t.HitDec[ref], t.HitRA[last], t.HitDec[last], dt);
    t.Rate = static_cast<float>(m.rate);
    t.PA = static_cast<float>(m.positionAngle);
  }
  const bool small = std::abs(dx) < 2 && std::abs(dy) < 2;
  t.Direction = small ? 0.0f : static_cast<float>(std::atan2(dy, dx) * kDegreesPerRadian);
}

float ScoreTrack(const FastTrackerParams& p, const FastTrackRecord& t) {
  double score = 10000.0 * t.HitCount - 100.0 * t.BrightnessDiff;
  const int hits = std::clamp(t.HitCount, 0, kFastTrackMaxHits);
  for (std::size_t k = 0; k < static_cast<std::size_t>(hits); ++k) score += HitScore(p, t, k);
  if (t.HitCount >= 3) {
    const double s1 = t.StepLength[0], s2 = t.StepLength[1];
    if ((s1 < 15 && s2 >= 100) || (s2 >= 5 * s1 && s1 >= 50)) score -= 5000;
  }
  if (t.HitCount >= 4) {
    if (t.MaxRateDiff < 2 && t.MaxPADiff < 4)
      score += 10000;
    else if (t.MaxRateDiff < 5 && t.MaxPADiff < 5)
      score += 7000;
  }
  return static_cast<float>(score);
}

bool IsOnTrackPath(const FastTrackerParams& p, const FastRunFrames& frames,
                   const FastTrackRecord& a, double x, double y, double t) {
  if (!frames.Has(a.HitImage[0]) || !frames.Has(a.HitImage[1])) return false;
  const double t0 = frames.Time(a.HitImage[0]), t1 = frames.Time(a.HitImage[1]);
  const double e = std::abs(t0 - t), f = std::abs(t1 - t);
  const bool simultaneous = e == 0 || f == 0;
  const std::size_t r = e <= f ? 0 : 1;
  const double tr = r == 0 ? t0 : t1;
  const double px = std::floor(a.HitX[r] + (t - tr) * a.VelX + 0.5);
  const double py = std::floor(a.HitY[r] + (t - tr) * a.VelY + 0.5);
  const double dx = x - px, dy = y - py;
  const double theta = std::atan2(a.VelY, a.VelX);
  const double along = dx * std::cos(theta) + dy * std::sin(theta);
  const double across = dy * std::cos(theta) - dx * std::sin(theta);
  double half = p.CrossTrackTolerance;
  if (!simultaneous) {
    const std::int32_t image = a.HitImage[r];
    const double exposure =
        frames.Has(image) ? frames.frames[std::size_t(image)].exposure : frames.frames[0].exposure;
    const double scale = PixelScaleOf(frames, image);
    const double streak = scale > 0 ? a.Rate * exposure / 60.0 / scale : INFINITY;
    half = std::max(p.CrossTrackTolerance,
                    std::max(3.0, streak) * p.AlongTrackFactor + p.AlongTrackAddend);
  }
  return std::abs(along) <= half && std::abs(across) <= p.CrossTrackTolerance;
}

void MarkDuplicate(const FastTrackerParams& p, const FastRunFrames& frames,
                   const FastTrackRecord& a, FastTrackRecord& b) {
  if (PercentDifference(a.Rate, b.Rate) > p.MergeRateDiff) return;
  if (a.HitCount < 2 || b.HitCount < 2) return;
  for (std::size_t k = 0; k < 2; ++k) {
    if (!frames.Has(b.HitImage[k])) return;
    if (!IsOnTrackPath(p, frames, a, b.HitX[k], b.HitY[k], frames.Time(b.HitImage[k]))) return;
  }
  b.Duplicate = 1;
}

void MergeTracks(const FastTrackerParams& p, const FastRunFrames& frames, FastTrackList& list,
                 const std::function<void(int index, int count)>& progress) {
  std::vector<FastTrackRecord*> order;
  for (FastTrackRecord& t : list) order.push_back(&t);
  const bool threaded = order.size() > kThreadedMergeAbove;
  std::vector<FastTrackRecord*> later;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (progress) progress(static_cast<int>(i), static_cast<int>(order.size()));
    if (order[i]->Duplicate) continue;
    later.assign(order.begin() + std::ptrdiff_t(i) + 1, order.end());
    MarkDuplicatesOf(p, frames, *order[i], later, threaded);
  }
  list.remove_if([](const FastTrackRecord& t) { return t.Duplicate != 0; });
}

void CentroidHit(const FastRunFrames& frames, FastTrackRecord& t, int k) {
  const std::size_t i = static_cast<std::size_t>(k);
  if (!frames.Has(t.HitImage[i])) return;
  const PixelFrame& frame = frames.frames[std::size_t(t.HitImage[i])].pixels;
  if (frame.Empty()) return;
  if (const PixelPosition trail = HitTrail(frames, t, i); IsTrailed(trail)) {
    const auto middle = TrailMiddle(frame, {t.HitX[i], t.HitY[i]}, ShownTrail(t, i, trail));
    if (middle) MoveHit(frames, t, i, middle->x, middle->y);
    return;
  }
  const IntegerPosition at = FindStarCentroid(frame, static_cast<std::int32_t>(t.HitX[i]),
                                              static_cast<std::int32_t>(t.HitY[i]));
  CentroidResult result;
  double x = at.x + kPixelCentre, y = at.y + kPixelCentre;
  if (CentroidInBox(frame, at.x, at.y, result, 7).nonZeroPixels > 0) x = result.x, y = result.y;
  MoveHit(frames, t, i, x, y);
}

void CentroidTracks(const FastTrackerParams&, const FastRunFrames& frames, FastTrackList& list) {
  for (FastTrackRecord& t : list)
    for (int k = 0; k < std::min(t.HitCount, kFastTrackMaxHits); ++k) CentroidHit(frames, t, k);
  for (FastTrackRecord& t : list) UpdateTrackMotion(frames, t, true);
}
