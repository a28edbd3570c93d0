/*
 * Renders synthetic star fields, runs DetectSources on them and checks positions, background,
 * order, edge margin, list limit and the failure result. Star coordinates given to StarField come
 * back from the detector 0.5 higher in x and y, so the position checks add 0.5.
 */
#include "astrometry/source_detection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astrometry/test_star_field.h"

namespace {

using varnu::test::StarField;
using varnu::test::TestFrame;
using varnu::test::TestStar;

// A failed run is recorded but the list still comes back, because gtest's ASSERT forms need a void
// function. Tests that index the result check its size first.
std::vector<DetectedSource> Detect(const TestFrame& frame, int width, int height, int downsample) {
  std::vector<DetectedSource> sources;
  EXPECT_EQ(DetectSources(frame.view().pixels, width, height, downsample, sources), 0);
  return sources;
}

// Gives the first entry within reach in list order, not the closest. The pointer is into sources
// and lasts only as long as that vector.
const DetectedSource* Near(const std::vector<DetectedSource>& sources, double x, double y,
                           double reach) {
  for (const DetectedSource& s : sources)
    if (std::hypot(s.x - x, s.y - y) <= reach) return &s;
  return nullptr;
}

}  // namespace

TEST(SourceDetectionTest, RecentroidedStarsBrightestFirst) {
  const std::vector<TestStar> stars = {
      {60.3, 70.8, 1500}, {140.6, 50.2, 4000}, {100.0, 150.4, 800}};
  const TestFrame frame = StarField(200, 200, stars, 41);
  const auto sources = Detect(frame, 200, 200, 0);
  ASSERT_EQ(sources.size(), 3u);
  // The stars are listed out of brightness order: peaks 4000, 1500 and 800 are entries 1, 0 and 2,
  // so a list left in input order fails.
  const int order[] = {1, 0, 2};
  for (int i = 0; i < 3; ++i) {
    const TestStar& s = stars[order[i]];
    EXPECT_NEAR(sources[i].x, s.x + 0.5, 0.1) << i;
    EXPECT_NEAR(sources[i].y, s.y + 0.5, 0.1) << i;
    EXPECT_NEAR(sources[i].background, 1000.0f, 10.0f) << i;
    if (i > 0) {
      EXPECT_GT(sources[i - 1].flux, sources[i].flux);
    }
  }
}

TEST(SourceDetectionTest, PeaksCloserThanFifteenPixelsToAnEdgeAreDropped) {
  // The library counts the first pixel's centre as 1.0: a star at index 13.5 is reported at
  // 14.5, one at 14.5 at 15.5.
  struct Case {
    const char* name;
    double x, y;
    bool kept;
  };
  // With a margin of 15 the right limit is 120 - 15 = 105; the last two cases lie on either side
  // of it, at 104 and 106.
  const Case cases[] = {
      {"14 from the left", 13.5, 60.0, false},
      {"15 from the left", 14.5, 60.0, true},
      {"14 from the top", 60.0, 13.5, false},
      {"15 from the top", 60.0, 14.5, true},
      {"reported at column 104 of 120", 103.5, 60.0, true},
      {"right edge, column 106", 105.5, 60.0, false},
  };
  for (const Case& c : cases) {
    const TestFrame frame = StarField(120, 120, {{c.x, c.y, 3000}}, 42);
    EXPECT_EQ(Detect(frame, 120, 120, 0).size(), c.kept ? 1u : 0u) << c.name;
  }
}

TEST(SourceDetectionTest, DownsampledDetectionEndsOnTheFullFrameStar) {
  const TestFrame frame = StarField(240, 240, {{101.0, 101.0, 3000}, {170.0, 60.0, 3000}}, 43);
  const auto sources = Detect(frame, 240, 240, 2);
  ASSERT_EQ(sources.size(), 2u);
  // Both stars are equally bright, so their order is open and Near looks them up. Positions left
  // on the halved grid would be near 50 and 85 and miss.
  EXPECT_NE(Near(sources, 101.5, 101.5, 0.1), nullptr);
  EXPECT_NE(Near(sources, 170.5, 60.5, 0.1), nullptr);
}

TEST(SourceDetectionTest, TheWholeListIsSortedAndCutAt99000) {
  const TestFrame frame = StarField(200, 200, {{60.0, 60.0, 3000}, {140.0, 140.0, 1000}}, 44);
  const auto alone = Detect(frame, 200, 200, 0);
  ASSERT_EQ(alone.size(), 2u);
  // Earlier entries around the two stars' fluxes: the brighter star stays, the fainter falls off.
  const float between = (alone[0].flux + alone[1].flux) / 2;
  // 98999 entries plus the two detected make 99001, one more than is kept.
  std::vector<DetectedSource> sources(kMaxDetectedSources - 1, DetectedSource{1, 1, between, 0});
  ASSERT_EQ(DetectSources(frame.view().pixels, 200, 200, 0, sources), 0);
  ASSERT_EQ(sources.size(), kMaxDetectedSources);
  // Exact equality works because the same frame is detected again with the same settings.
  EXPECT_EQ(sources.front().flux, alone[0].flux);
  EXPECT_EQ(sources.back().flux, between);
}

TEST(SourceDetectionTest, AnEmptyFrameFailsAndLeavesTheListAlone) {
  std::vector<DetectedSource> sources(3);
  EXPECT_EQ(DetectSources({}, 0, 0, 0, sources), -1);
  EXPECT_EQ(sources.size(), 3u);
}
