/*
 * Runs the candidate search on synthetic star frames whose true positions are known. A test builds
 * an image, sets a detection map by hand or derives it from the image, and checks which map maxima
 * survive, in what order and where their centroids land. The map alone decides which cells are
 * maxima and how they rank, while the image decides whether a maximum is measured, dropped or
 * marked. Setting the two independently lets one rule fail at a time. Image positions count from
 * pixel centres, so a star placed at 30.3 is expected at 30.8.
 */
#include "astrometry/peak_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "astrometry/test_star_field.h"
#include "improc/test_frames.h"

namespace {

using varnu::test::TestFrame;

using Star = varnu::test::TestStar;

constexpr double kBackground = 1000.0;

using varnu::test::StarField;

// A map owning its cells, zero unless set.
struct MapCells {
  // Must stay ahead of values, whose default initialiser multiplies them; members are initialised
  // in declaration order.
  std::int32_t width, height;
  std::vector<std::int32_t> values = std::vector<std::int32_t>(width * height);
  std::int32_t& at(int x, int y) { return values[y * width + x]; }
  // The returned map only refers to values, so this object has to outlive it.
  PeakMap view() const { return {values, width, height}; }
};

// Excess over the background of each pixel, as the extractors' detection map would hold it.
MapCells ExcessMap(const PixelFrame& frame) {
  MapCells map{frame.width, frame.height};
  // Values up to 50 above the background clamp to 0 and cannot become maxima: 1040 gives 0, 1100
  // gives 50.
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      map.at(x, y) = std::max(0, frame.At(x, y) - static_cast<int>(kBackground) - 50);
  return map;
}

// Pins the reach of the box at 12 cells on either side: (32, 20) is 12 from the cell and counts,
// (33, 20) is 13 away and does not. (8, 8) is 12 away on both axes, so the corners belong to the
// box as well.
TEST(PeakCandidatesTest, MaxOfNeighbourhoodSkipsTheCellAndLooksTwelveCellsOut) {
  struct Case {
    int otherX, otherY, expected;
  };
  // Cell under test at (20, 20) holds 9; one other cell holds 5.
  const Case cases[] = {{20, 20, 0}, {32, 20, 5}, {33, 20, 0}, {8, 8, 5},
                        {7, 20, 0},  {20, 32, 5}, {21, 19, 5}};
  for (const Case& c : cases) {
    MapCells map{40, 40};
    map.at(c.otherX, c.otherY) = 5;
    // Written after the other cell, so that the case at (20, 20) overwrites its 5 and leaves no
    // neighbour at all; the result is then 0 rather than the cell's own 9.
    map.at(20, 20) = 9;
    SCOPED_TRACE(testing::Message() << c.otherX << "," << c.otherY);
    EXPECT_EQ(MaxOfNeighbourhood(map.view(), 20, 20), c.expected);
  }
  // Around (0, 0) most of the box falls off the map; the part that remains must still be searched.
  MapCells corner{30, 30};
  corner.at(1, 1) = 4;
  EXPECT_EQ(MaxOfNeighbourhood(corner.view(), 0, 0), 4);
}

TEST(PeakCandidatesTest, FlatTopNeedsSixPixelsNearThePeak) {
  // Peak excess 1000 at (10, 10); level 900; extra pixels of excess 900 or 899 in the 7x7 box.
  struct Case {
    int atLevel, belowLevel;
    bool flat;
  };
  // The peak itself counts towards the six: 4 more pixels at the level make five and are not
  // enough, 5 make six. Pixels one unit below the level never help, however many there are.
  const Case cases[] = {{4, 10, false}, {5, 0, true}, {5, 1, true}, {4, 20, false}, {20, 0, true}};
  for (const Case& c : cases) {
    TestFrame frame(21, 21, [](int, int) { return 100; });
    frame.at(10, 10) = 1100;
    int placed = 0;
    for (int y = 7; y <= 13; ++y)
      for (int x = 7; x <= 13; ++x) {
        // The peak keeps its 1100 and takes no place in the count of extra pixels.
        if (x == 10 && y == 10) continue;
        if (placed < c.atLevel)
          frame.at(x, y) = 1000;
        else if (placed < c.atLevel + c.belowLevel)
          frame.at(x, y) = 999;
        ++placed;
      }
    // Level pixels just outside the box never count.
    frame.at(6, 10) = frame.at(14, 10) = 1000;
    SCOPED_TRACE(testing::Message() << c.atLevel << " at level, " << c.belowLevel << " below");
    // The seed is one pixel off the peak on both axes, so the brightest pixel nearby has to be
    // found before the level and the box are taken from it.
    EXPECT_EQ(IsFlatTopped(frame.view(), 11, 9, 100), c.flat);
  }
}

TEST(PeakCandidatesTest, RecentroidingFindsTheStarAtEachScale) {
  struct Case {
    double scale;
    int seedX, seedY;
  };
  const Star star{30.3, 24.6, 3000};
  const TestFrame frame = StarField(60, 50, {star}, 3);
  // Seeds are in working pixels: at scale 2, (15, 12) stands for (30, 24) on the frame, next to
  // the star. The result is divided by the scale too, so x comes out near 30.8 / 2 = 15.4 and is
  // multiplied back for the comparison.
  const Case cases[] = {{1.0, 30, 25}, {1.0, 31, 24}, {2.0, 15, 12}, {3.0, 10, 8}};
  for (const Case& c : cases) {
    StarMeasurement m;
    m.peakX = c.seedX;
    m.peakY = c.seedY;
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    ASSERT_TRUE(RecentroidDetection(frame.view(), m, c.scale));
    EXPECT_NEAR(m.x * c.scale, star.x + 0.5, 0.05);
    EXPECT_NEAR(m.y * c.scale, star.y + 0.5, 0.05);
  }
  // A frame without light has nothing to centroid; the call reports failure and leaves x, y at the
  // seed.
  const TestFrame dark(20, 20, [](int, int) { return 0; });
  StarMeasurement m;
  m.peakX = 7;
  m.peakY = 9;
  EXPECT_FALSE(RecentroidDetection(dark.view(), m, 1.0));
  EXPECT_EQ(m.x, 7.0);
  EXPECT_EQ(m.y, 9.0);
}

// The stars lie more than 12 pixels apart, so none hides another, and their amplitudes 4000, 2000,
// 1200, 800 give the index order 1, 2, 3, 0.
TEST(PeakCandidatesTest, StarsComeOutBrightestFirstAtTheirCentroids) {
  const std::vector<Star> stars = {
      {20.2, 18.7, 800}, {60.6, 20.1, 4000}, {25.0, 60.4, 2000}, {70.3, 65.8, 1200}};
  const TestFrame frame = StarField(90, 80, stars, 11);
  const MapCells map = ExcessMap(frame.view());
  const auto kept = SelectPeakCandidates(frame.view(), map.view(), std::nullopt, kBackground, 0);
  ASSERT_EQ(kept.size(), stars.size());
  const int order[] = {1, 2, 3, 0};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Star& s = stars[order[i]];
    SCOPED_TRACE(testing::Message() << "candidate " << i);
    EXPECT_EQ(kept[i].centroided, 1.0);
    EXPECT_NEAR(kept[i].x, s.x + 0.5, 0.1);
    EXPECT_NEAR(kept[i].y, s.y + 0.5, 0.1);
    // Without markFlatTopped, peakX remains a coordinate instead of turning into a 0 or 1 flag.
    EXPECT_EQ(kept[i].peakX, kept[i].seedX);
    if (i > 0) {
      EXPECT_GE(kept[i - 1].sum, kept[i].sum);
    }
  }
}

// A working image binned 2 x 2 from the full-resolution frame.
TestFrame Binned(const PixelFrame& full) {
  // Averaging 2 x 2 pixels keeps the brightness scale, so the same background constant fits both
  // images. Working pixel x covers full pixels 2x and 2x + 1, hence a full-resolution position is
  // simply halved: (40.3 + 0.5) / 2 = 20.4.
  return TestFrame(full.width / 2, full.height / 2, [&](int x, int y) {
    return (full.At(2 * x, 2 * y) + full.At(2 * x + 1, 2 * y) + full.At(2 * x, 2 * y + 1) +
            full.At(2 * x + 1, 2 * y + 1)) /
           4;
  });
}

TEST(PeakCandidatesTest, FullResolutionFrameGivesTheCentroidInWorkingPixels) {
  const std::vector<Star> stars = {{40.3, 36.8, 3000}, {100.7, 90.2, 2000}};
  const TestFrame full = StarField(140, 120, stars, 5, 2.5);
  const TestFrame working = Binned(full.view());
  const MapCells map = ExcessMap(working.view());
  const auto kept = SelectPeakCandidates(working.view(), map.view(),
                                         FullResolution{full.view(), 2.0}, kBackground, 0);
  ASSERT_EQ(kept.size(), 2u);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_NEAR(kept[i].x, (stars[i].x + 0.5) / 2, 0.05);
    EXPECT_NEAR(kept[i].y, (stars[i].y + 0.5) / 2, 0.05);
  }
}

TEST(PeakCandidatesTest, StarFlatOnlyAtFullResolutionIsCentroidedOnTheWorkingImage) {
  const TestFrame working = StarField(50, 40, {{20.0, 15.0, 3000}}, 6);
  // The full frame has background but no star, only a flat block centred at (44.5, 34.5), which is
  // (22.25, 17.25) in working pixels. A result near (20.5, 15.5) therefore shows that the working
  // image was measured.
  TestFrame full = StarField(100, 80, {}, 7);
  for (int y = 31; y <= 37; ++y)
    for (int x = 41; x <= 47; ++x) full.at(x, y) = 65535;
  MapCells map{50, 40};
  map.at(20, 15) = 500;
  const auto kept = SelectPeakCandidates(working.view(), map.view(),
                                         FullResolution{full.view(), 2.0}, kBackground, 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].centroided, 1.0);
  EXPECT_NEAR(kept[0].x, 20.5, 0.05);
  EXPECT_NEAR(kept[0].y, 15.5, 0.05);
}

TEST(PeakCandidatesTest, MapCellsDecideWhichCandidatesStay) {
  // Image: one saturated flat-topped disc and three ordinary stars; the map is set by hand.
  const TestFrame base =
      StarField(80, 60, {{55.0, 30.0, 3000}, {50.0, 26.0, 3000}, {70.0, 10.0, 500}}, 9);
  TestFrame frame = base;
  for (int y = 27; y <= 33; ++y)
    for (int x = 17; x <= 23; ++x) frame.at(x, y) = 65535;
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> cells;  // x, y, value
    double threshold;
    std::vector<int> keptSeedX;
  };
  // In the tie, x = 50 comes first because its row 26 precedes row 30. In the last case the
  // dropped cell has the larger map value, 900 against 700, so it is the image pixel and not the
  // map that fails the threshold of 2000.
  const Case cases[] = {
      {"saturated disc dropped", {{20, 30, 900}, {55, 30, 800}}, 0, {55}},
      {"equal maxima in one box both kept", {{55, 30, 700}, {50, 26, 700}}, 0, {50, 55}},
      {"below the cell's neighbour dropped", {{55, 30, 700}, {50, 26, 600}}, 0, {55}},
      {"pixel under the threshold dropped", {{55, 30, 700}, {70, 10, 900}}, 2000, {55}},
  };
  for (const Case& c : cases) {
    MapCells map{80, 60};
    for (const auto& cell : c.cells) map.at(cell[0], cell[1]) = cell[2];
    SCOPED_TRACE(c.name);
    const auto kept =
        SelectPeakCandidates(frame.view(), map.view(), std::nullopt, kBackground, c.threshold);
    std::vector<int> seeds;
    for (const StarMeasurement& m : kept) seeds.push_back(m.seedX);
    EXPECT_EQ(seeds, c.keptSeedX);
  }
}

TEST(PeakCandidatesTest, AMaximumHidesCellsTwelveCellsAwayAcrossStripes) {
  // Cell A (40, 60) holds 9, one other cell B is set, each over a star; rows 64 on are another
  // stripe.
  struct Case {
    const char* name;
    std::array<int, 3> other;              // x, y, value
    std::vector<std::array<int, 2>> kept;  // seeds, brightest first
  };
  // The cells at rows 72 and 65 lie in the second stripe while A is in the first, so a stripe has
  // to look past its own rows to hide a maximum, and ties must still come out in row order once
  // the stripes are joined.
  const Case cases[] = {
      {"12 right", {52, 60, 10}, {{52, 60}}},
      {"13 right", {53, 60, 10}, {{53, 60}, {40, 60}}},
      {"12 below, next stripe", {40, 72, 10}, {{40, 72}}},
      {"13 below, next stripe", {40, 73, 10}, {{40, 73}, {40, 60}}},
      {"12 up and left", {28, 48, 10}, {{28, 48}}},
      {"equal values both stay, in row order", {45, 65, 9}, {{40, 60}, {45, 65}}},
      {"a smaller one is hidden", {41, 61, 8}, {{40, 60}}},
      {"a negative cell is never a maximum", {41, 61, -5}, {{40, 60}}},
      {"at the map's edge", {79, 149, 10}, {{79, 149}, {40, 60}}},
  };
  CpuThreadPool pool(3);
  // The same cases run without a pool and with four threads; the result may not depend on how the
  // work is split.
  for (const CpuChunks workers : {CpuChunks{}, CpuChunks{&pool, 4}}) {
    for (const Case& c : cases) {
      // Both cells get a star beneath them, so a missing seed is due to the map comparison and not
      // to a failed measurement.
      const TestFrame frame =
          StarField(80, 150, {{40.0, 60.0, 3000}, {c.other[0] + 0.0, c.other[1] + 0.0, 3000}}, 10);
      MapCells map{80, 150};
      map.at(40, 60) = 9;
      map.at(c.other[0], c.other[1]) = c.other[2];
      SCOPED_TRACE(testing::Message() << c.name << ", threads " << workers.threads);
      CandidateRules rules;
      rules.workers = workers;
      std::vector<std::array<int, 2>> seeds;
      for (const StarMeasurement& m :
           SelectPeakCandidates(frame.view(), map.view(), std::nullopt, kBackground, 0, rules))
        seeds.push_back({m.seedX, m.seedY});
      EXPECT_EQ(seeds, c.kept);
    }
  }
}

TEST(PeakCandidatesTest, NoMoreThanTheLimitIsKeptAndDroppedOnesDoNotCount) {
  // Five stars 30 apart, map values falling left to right; the second is a saturated disc.
  std::vector<Star> stars;
  for (int i = 0; i < 5; ++i) stars.push_back({20.0 + 30 * i, 30.0, 3000});
  TestFrame frame = StarField(160, 60, stars, 12);
  for (int y = 27; y <= 33; ++y)
    for (int x = 47; x <= 53; ++x) frame.at(x, y) = 65535;
  MapCells map{160, 60};
  // Values 900, 800, 700, 600, 500 fix the ranking. With a limit of 3 the saturated star at x = 50
  // ranks second but uses up no place, so 20, 80 and 110 are kept; a limit of 9 returns just the
  // four usable stars.
  for (int i = 0; i < 5; ++i) map.at(20 + 30 * i, 30) = 900 - 100 * i;
  CpuThreadPool pool(3);
  for (const CpuChunks workers : {CpuChunks{}, CpuChunks{&pool, 4}})
    for (const auto& [limit, expected] : {std::pair{std::size_t{3}, std::vector<int>{20, 80, 110}},
                                          {1, {20}},
                                          {9, {20, 80, 110, 140}}}) {
      CandidateRules rules;
      rules.maxCandidates = limit;
      rules.workers = workers;
      std::vector<int> seeds;
      for (const StarMeasurement& m :
           SelectPeakCandidates(frame.view(), map.view(), std::nullopt, kBackground, 0, rules))
        seeds.push_back(m.seedX);
      EXPECT_EQ(seeds, expected) << limit << ", threads " << workers.threads;
    }
}

TEST(PeakCandidatesTest, OnlyTheFirstCandidateFallsBackWhenRecentroidingFails) {
  // Dark corners make the box centroid fail; the first candidate there falls back to 5x5, which
  // finds no light and keeps the brightest pixel, the first of the 3x3 window.
  TestFrame frame = StarField(80, 60, {{55.0, 30.0, 3000}}, 4);
  // Blackens the top left corner and, mirrored, the bottom right one, so that the cells at (5, 6)
  // and (75, 55) both have no light around them.
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) frame.at(x, y) = frame.at(79 - x, 59 - y) = 0;
  struct Case {
    std::vector<std::array<int, 3>> cells;
    std::vector<int> keptSeedX;
    double firstX, firstY, firstCentroided;
  };
  // In the first case (5, 6) ranks first and survives uncentroided at (4, 5), the first pixel of
  // its 3x3 window, while the equally dark (75, 55) is dropped. In the second case the real star
  // ranks first, and both dark cells go.
  const Case cases[] = {
      {{{5, 6, 900}, {55, 30, 800}, {75, 55, 700}}, {5, 55}, 4.0, 5.0, 0.0},
      {{{55, 30, 900}, {5, 6, 800}, {75, 55, 700}}, {55}, 55.5, 30.5, 1.0},
  };
  for (const Case& c : cases) {
    MapCells map{80, 60};
    for (const auto& cell : c.cells) map.at(cell[0], cell[1]) = cell[2];
    const auto kept = SelectPeakCandidates(frame.view(), map.view(), std::nullopt, kBackground, 0);
    std::vector<int> seeds;
    for (const StarMeasurement& m : kept) seeds.push_back(m.seedX);
    EXPECT_EQ(seeds, c.keptSeedX);
    ASSERT_FALSE(kept.empty());
    EXPECT_NEAR(kept[0].x, c.firstX, 0.1);
    EXPECT_NEAR(kept[0].y, c.firstY, 0.1);
    EXPECT_EQ(kept[0].centroided, c.firstCentroided);
  }
}

}  // namespace

TEST(PeakCandidatesTest, SixteenBitMapMarksStarsFlatOnEitherImage) {
  // Star A is flat at full resolution only, star B on neither image, star C on both.
  TestFrame working = StarField(80, 40, {{20.0, 15.0, 3000}, {50.0, 20.0, 3000}}, 6);
  TestFrame full = StarField(160, 80, {{100.0, 40.0, 6000}}, 7);
  for (int y = 27; y <= 33; ++y)
    for (int x = 37; x <= 43; ++x) full.at(x, y) = 65535;
  for (int y = 27; y <= 33; ++y)
    for (int x = 137; x <= 143; ++x) full.at(x, y) = 65535;
  for (int y = 12; y <= 18; ++y)
    for (int x = 67; x <= 73; ++x) working.at(x, y) = 65535;
  std::vector<std::uint16_t> map(80 * 40);
  map[15 * 80 + 20] = 900;
  map[20 * 80 + 50] = 800;
  // The largest value belongs to star C, so its absence from the result comes from being flat on
  // both images, not from its rank.
  map[15 * 80 + 70] = 1000;
  const auto kept =
      SelectPeakCandidates16(working.view(), map, FullResolution{full.view(), 2.0}, kBackground, 0);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].seedX, 20);
  // Here peakX is the flat-top flag, 1 for star A and 0 for star B; the map cell is still found in
  // seedX.
  EXPECT_EQ(kept[0].peakX, 1);
  EXPECT_EQ(kept[0].sum, 900);
  EXPECT_EQ(kept[1].seedX, 50);
  EXPECT_EQ(kept[1].peakX, 0);
}

TEST(PeakCandidatesTest, SixteenBitMapSkipsOnlyTheDimSeedsThatTopTheirBlock) {
  // A seed 5 pixels off the star, as a mark left from an earlier frame would be, lies below the
  // threshold but not at the top of its block: its climb still reaches the star.
  TestFrame frame = StarField(80, 60, {{40.0, 30.0, 3000}}, 8);
  frame.at(15, 45) = 1080;  // a dim top of its own block
  constexpr double kThreshold = 1100;
  struct Case {
    int x, y;
    std::vector<int> keptSeedX;
  };
  // The 11 x 11 block reaches 5 pixels each way, so the seed at (45, 30) still has the star's
  // centre at x = 40 in its block and is measured. The seed at (15, 45), with 1080 under the
  // threshold of 1100, tops its block and is skipped.
  for (const Case& c : {Case{40, 30, {40}}, {45, 30, {45}}, {15, 45, {}}}) {
    std::vector<std::uint16_t> map(80 * 60);
    map[c.y * 80 + c.x] = 900;
    const auto kept =
        SelectPeakCandidates16(frame.view(), map, std::nullopt, kBackground, kThreshold);
    std::vector<int> seeds;
    for (const StarMeasurement& m : kept) {
      seeds.push_back(m.seedX);
      EXPECT_NEAR(m.x, 40.5, 0.2) << "seed " << c.x;
    }
    EXPECT_EQ(seeds, c.keptSeedX) << "seed " << c.x;
  }
}
