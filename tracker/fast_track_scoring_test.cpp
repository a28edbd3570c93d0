#include "tracker/fast_track_scoring.h"

#include <gtest/gtest.h>

#include <vector>

#include "tracker/fast_run_frames.h"
#include "tracker/fast_tracker.h"
#include "tracker/fast_tracker_params.h"

namespace {

// Six images 60 s apart, 60 s exposures at 1 arcsec per pixel; no plate solution.
FastRunFrames Frames() {
  FastRunFrames frames;
  for (int i = 0; i < 6; ++i) frames.frames.push_back({{}, 60.0 * i, 60.0, 1.0});
  return frames;
}

FastTrackerParams Params() {
  FastTrackerParams p = MakeFastTrackerParams({});
  p.StreakRate = 8.0;
  return p;
}

// Hits on images first.. at (x0 + vx t, y0) with t the image's time, long streaks.
FastTrackRecord Track(int first, int hits, double vx, float rate, double x0 = 100.0) {
  FastTrackRecord t;
  t.HitCount = hits;
  t.VelX = vx;
  t.Rate = rate;
  for (int k = 0; k < hits; ++k) {
    t.HitImage[k] = first + k;
    t.HitX[k] = static_cast<float>(x0 + vx * 60.0 * (first + k));
    t.HitY[k] = 200.0f;
    t.HitLength[k] = 40.0f;
    t.HitEccentricity[k] = 0.9f;
  }
  t.StepLength = {60, 60, 60, 60};
  return t;
}

TEST(FastTrackScoring, EvenRateAndDirectionEarnABonus) {
  const struct {
    float rateDiff, paDiff;
    float bonus;
  } cases[] = {
      {1.5f, 3.9f, 10000.0f}, {1.5f, 4.5f, 7000.0f}, {4.9f, 4.9f, 7000.0f}, {5.0f, 1.0f, 0.0f}};
  const FastTrackerParams p = Params();
  FastTrackRecord base = Track(0, 4, 1.0, 60.0f);
  base.MaxRateDiff = base.MaxPADiff = 50.0f;
  const float without = ScoreTrack(p, base);
  EXPECT_EQ(without, 4 * 10000.0f + 4 * 300.0f);
  for (const auto& c : cases) {
    FastTrackRecord t = base;
    t.MaxRateDiff = c.rateDiff;
    t.MaxPADiff = c.paDiff;
    EXPECT_EQ(ScoreTrack(p, t) - without, c.bonus) << c.rateDiff << " " << c.paDiff;
  }
}

TEST(FastTrackScoring, HitsThatDoNotLookLikeAStreakCost) {
  // StreakRate is 8"/min; the other hit is a 40-pixel streak of eccentricity 0.9.
  const struct {
    const char* name;
    float rate, eccentricity, length;
    float change;  // against a hit like the other one
  } cases[] = {
      {"round", 20.0f, 0.3f, 40.0f, -2000.0f},
      {"nearly round", 20.0f, 0.45f, 40.0f, -1000.0f},
      {"not measured", 20.0f, -1.0f, 40.0f, 0.0f},
      {"long", 20.0f, 0.9f, 60.0f, 300.0f},
      {"short for its rate", 20.0f, 0.9f, 12.0f, -300.0f - 2000.0f},
      {"short but slow", 5.0f, 0.9f, 12.0f, -300.0f},
      {"round and fast", 60.0f, 0.5f, 40.0f, -10000.0f},
      {"far too short for its rate", 60.0f, 0.9f, 9.0f, -300.0f - 2000.0f - 10000.0f},
  };
  const FastTrackerParams p = Params();
  for (const auto& c : cases) {
    FastTrackRecord t = Track(0, 2, 1.0, c.rate);
    const float before = ScoreTrack(p, t);
    t.HitEccentricity[1] = c.eccentricity;
    t.HitLength[1] = c.length;
    EXPECT_EQ(ScoreTrack(p, t) - before, c.change) << c.name;
  }
}

TEST(FastTrackScoring, MotionRunsFromTheReferenceHitToTheLast) {
  const FastRunFrames frames = Frames();
  FastTrackRecord t = Track(0, 3, 0.5, 0.0f);
  t.HitX[2] += 6.0f;  // the last step is longer: 36 px
  FastTrackRecord two = Track(0, 2, 0.5, 7.0f);
  UpdateTrackMotion(frames, two, false);
  EXPECT_EQ(two.Rate, 7.0f) << "two hits keep their motion";
  UpdateTrackMotion(frames, t, false);
  EXPECT_DOUBLE_EQ(t.VelX, 36.0 / 60.0) << "a long last step is measured alone";
  UpdateTrackMotion(frames, t, true);
  EXPECT_DOUBLE_EQ(t.VelX, 66.0 / 120.0) << "forced: from the first hit";
  EXPECT_FLOAT_EQ(t.Direction, 0.0f);
}

// The list is best first; the later, weaker track of the same object goes.
TEST(FastTrackMerging, RepeatsOfABetterTrackAreDeleted) {
  const struct {
    const char* name;
    float secondRate;
    double secondX0;
    std::size_t kept;
  } cases[] = {
      {"same object, images 1 to 4", 61.0f, 100.0, 1},
      {"rates 100 % apart", 121.0f, 100.0, 2},
      {"a second object beside it", 61.0f, 160.0, 2},
  };
  const FastRunFrames frames = Frames();
  for (const auto& c : cases) {
    FastTrackList list = {Track(0, 4, 1.0, 60.0f), Track(1, 4, 1.0, c.secondRate, c.secondX0)};
    list.front().Score = 2.0f;
    list.back().Score = 1.0f;
    MergeTracks(Params(), frames, list);
    EXPECT_EQ(list.size(), c.kept) << c.name;
    EXPECT_EQ(list.front().HitImage[0], 0) << c.name;
  }
}

TEST(FastTrackMerging, ASimultaneousPointMustLieWithin25Pixels) {
  const FastRunFrames frames = Frames();
  const FastTrackRecord a = Track(0, 4, 1.0, 600.0f);
  const struct {
    double along, across;
    bool on;
  } cases[] = {{25.0, 0.0, true}, {26.0, 0.0, false}, {0.0, 25.0, true}, {0.0, -26.0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsOnTrackPath(Params(), frames, a, 100.0 + c.along, 200.0 + c.across, 0.0), c.on)
        << c.along << " " << c.across;
  // At another time the half-length along the track follows the streak: 600"/min draws 600 px.
  EXPECT_TRUE(IsOnTrackPath(Params(), frames, a, 100.0 + 120.0 + 1000.0, 200.0, 120.0));
}

TEST(FastTrackerSelection, LimitsKeepTheirRangeIncludingItsEnds) {
  const struct {
    const char* name;
    bool speed, pa;
    double start, stop;
    std::vector<float> values, kept;
  } cases[] = {
      {"PA across 0", false, true, 350.0, 10.0, {355.0f, 5.0f, 180.0f}, {355.0f, 5.0f}},
      {"PA inside", false, true, 80.0, 100.0, {80.0f, 100.0f, 101.0f}, {80.0f, 100.0f}},
      {"speed", true, false, 840.0, 960.0, {839.0f, 840.0f, 960.0f, 961.0f}, {840.0f, 960.0f}},
  };
  for (const auto& c : cases) {
    FastTrackerParams p = Params();
    p.LimitSpeed = c.speed;
    p.LimitPA = c.pa;
    (c.speed ? p.SpeedStart : p.PAStart) = c.start;
    (c.speed ? p.SpeedStop : p.PAStop) = c.stop;
    FastTrackList list;
    for (float v : c.values) {
      FastTrackRecord t;
      (c.speed ? t.Rate : t.PA) = v;
      list.push_back(t);
    }
    FastTracker::ApplyLimits(p, list);
    std::vector<float> kept;
    for (const FastTrackRecord& t : list) kept.push_back(c.speed ? t.Rate : t.PA);
    EXPECT_EQ(kept, c.kept) << c.name;
  }
}

TEST(FastTrackerSelection, TheBestTwoHundredAreKept) {
  FastTrackList list(250);
  int i = 0;
  for (FastTrackRecord& t : list) t.Score = static_cast<float>(i++);
  SortFastTracksByScore(list);
  FastTracker::ApplyLimits(Params(), list);
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(list.front().Score, 249.0f);
  EXPECT_EQ(list.back().Score, 50.0f);
}

TEST(FastTrackerSelection, StartPositionGoesBackToTheFirstFrame) {
  const FastRunFrames frames = Frames();
  FastTrackList list = {Track(0, 3, 0.5, 30.0f), Track(2, 3, 0.5, 30.0f)};
  list.back().HitX[0] = 160.4f;
  FastTracker::SetStartPositions(frames, list);
  EXPECT_EQ(list.front().StartX, 100);
  EXPECT_EQ(list.back().StartX, 100);  // 160.4 - 120 s x 0.5 px/s, rounded
  EXPECT_EQ(list.back().StartY, 200);
}

}  // namespace
