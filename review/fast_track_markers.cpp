/*
 * Builds a fast track from two markers set by hand. Each marker's time picks the nearest loaded
 * image, the plate solution turns its pixel into a sky position, and the two positions with the
 * time span between the images give speed and position angle. Markers that fall on the same image
 * are taken as one hit, with the exposure as the time span.
 */
#include "review/fast_track_markers.h"

#include <cmath>
#include <limits>

#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_solution.h"

namespace review {

namespace {

// Null covers both an index outside the set and an image missing from its slot, so callers need
// one test.
const ImgFrame* FrameAt(LoadedFrames frames, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) return nullptr;
  return frames[static_cast<std::size_t>(index)].get();
}

// Fills one slot and leaves HitCount alone, which the caller has to set to match.
void SetHit(FastTrackRecord& track, int hit, int image, double x, double y, SkyPoint sky) {
  track.HitImage[hit] = image;
  track.HitX[hit] = static_cast<float>(x);
  track.HitY[hit] = static_cast<float>(y);
  track.HitRA[hit] = sky.ra;
  track.HitDec[hit] = sky.dec;
}

}  // namespace

int FindNearestImageByTime(LoadedFrames frames, double t) {
  int best = -1;
  double bestGap = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i]) continue;
    const double gap = std::fabs(frames[i]->obsTime() - t);
    // The strict comparison gives a tie to the earlier index: with images at 0 and 60 s, a time of
    // 30 s picks the first.
    if (gap < bestGap) {
      bestGap = gap;
      best = static_cast<int>(i);
    }
  }
  return best;
}

double MidExposureTime(const ImgFrame& frame, const MidExposureRule& rule) {
  double t = frame.obsTime();
  // For an exposure of 30 s at 100 s, timeReference 0 gives 115, 2 gives 85 and other values leave
  // 100. A stacked set skips this shift but still takes the time offset below.
  if (!rule.stackedSet) {
    if (rule.timing.timeReference == 0) t += frame.exposure() / 2.0;
    if (rule.timing.timeReference == 2) t -= frame.exposure() / 2.0;
  }
  if (rule.timing.timeOffsetEnabled) t += rule.timing.timeOffset;
  return t;
}

double MidExposureTimeSpan(LoadedFrames frames, const MidExposureRule& rule, int a, int b) {
  const ImgFrame* first = FrameAt(frames, a);
  const ImgFrame* second = FrameAt(frames, b);
  if (!first || !second) return -1.0;
  if (a == b) return first->exposure();
  return MidExposureTime(*second, rule) - MidExposureTime(*first, rule);
}

SkyPoint PixelToSkyOnImage(LoadedFrames frames, int i, double x, double y) {
  const ImgFrame* image = FrameAt(frames, i);
  if (!image) return {};
  // An image without a valid plate solution borrows the first image's; if that is missing or not
  // valid either, the result is a default SkyPoint.
  const ImgFrame* solved = image->plateSolutionValid() ? image : FrameAt(frames, 0);
  if (!solved || !solved->plateSolutionValid()) return {};
  const SkyPosition sky = solved->plateSolution().PixelToSky(x, y);
  return {sky.ra, sky.dec};
}

std::optional<FastTrackRecord> MakeFastTrackFromMarkers(LoadedFrames frames,
                                                        const MidExposureRule& rule,
                                                        const MarkerPoint& m1,
                                                        const MarkerPoint& m2) {
  const int i1 = FindNearestImageByTime(frames, m1.time);
  const int i2 = FindNearestImageByTime(frames, m2.time);
  // Past this test both indexes name loaded images, so the -1 that MidExposureTimeSpan returns for
  // a missing image cannot occur below.
  if (i1 < 0 || i2 < 0) return std::nullopt;
  const double span = MidExposureTimeSpan(frames, rule, i1, i2);
  const SkyPoint sky1 = PixelToSkyOnImage(frames, i1, m1.x, m1.y);
  const SkyPoint sky2 = PixelToSkyOnImage(frames, i2, m2.x, m2.y);
  FastTrackRecord track;
  track.Accepted = 1;
  track.AddedByHand = 1;
  if (i1 == i2) {
    // The hit goes halfway between the markers, as (10, 20) and (30, 40) give (20, 30), while the
    // speed below still uses both ends.
    const double mx = (m1.x + m2.x) / 2.0, my = (m1.y + m2.y) / 2.0;
    SetHit(track, 0, i1, mx, my, PixelToSkyOnImage(frames, i1, mx, my));
    track.HitCount = 1;
  } else {
    SetHit(track, 0, i1, m1.x, m1.y, sky1);
    SetHit(track, 1, i2, m2.x, m2.y, sky2);
    track.HitCount = 2;
  }
  // The start is the first marker with its fraction cut off, even when the stored hit is the
  // midpoint.
  track.StartX = static_cast<std::int32_t>(m1.x);
  track.StartY = static_cast<std::int32_t>(m1.y);
  // When the span is below 1e-8 in size the computed rate is passed over for a fixed 1, but the
  // position angle is still taken from here.
  const SkyMotion motion = MotionRateAndPA(sky1.ra, sky1.dec, sky2.ra, sky2.dec, span);
  // A span in reverse time order keeps its sign, and with it the speed's.
  track.Rate = std::fabs(span) < 1e-8 ? 1.0f : static_cast<float>(motion.rate);
  track.PA = static_cast<float>(motion.positionAngle);
  return track;
}

}  // namespace review
