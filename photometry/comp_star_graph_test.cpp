/*
 * Checks the split of frames over threads, the points of each graph mode and the settings file. At
 * builds a record from a time and a flux, and Delta repeats the catalog minus instrumental formula
 * on its own, so expected values do not come from the code under test. The delta tests index into
 * the result and so also depend on its grouping by star.
 */
#include "photometry/comp_star_graph.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/test_support.h"

namespace {

// SNR and magnitude follow from different inputs, so each mode gives its own number: time 1000 and
// flux 10000 yield SNR 100, raw magnitude -10 and computed magnitude 13.
ObsRecord At(double time, double flux) {
  ObsRecord m;
  m.timeFirst = m.timeLast = time;
  m.flux = flux;
  m.snr = flux / 100.0;
  m.mag = 12.0 + time / 1000.0;
  return m;
}

// Catalog minus instrumental magnitude: default_mag + 2.5 log10(flux).
double Delta(double defaultMag, double flux) {
  return defaultMag + 2.5 * std::log10(flux);
}

}  // namespace

TEST(CompStarGraph, FramesSplitOverAtMostSixThreads) {
  EXPECT_EQ(CompStarThreadCount(8), 6);
  EXPECT_EQ(CompStarThreadCount(2), 2);
  EXPECT_EQ(CompStarThreadCount(0), 1);
  const int n = CompStarThreadCount(8);
  EXPECT_EQ(FramesOfThread(n, 0, 10), (std::vector<int>{0, 6}));
  EXPECT_EQ(FramesOfThread(n, 3, 10), (std::vector<int>{3, 9}));
  // The next frame for thread 5 would be 11, past the last one.
  EXPECT_EQ(FramesOfThread(n, 5, 10), (std::vector<int>{5}));
  // Joined and sorted, the shares must be the full range, which shows that no frame is missed or
  // measured twice.
  std::vector<int> all;
  for (int t = 0; t < n; ++t)
    for (int f : FramesOfThread(n, t, 10)) all.push_back(f);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(CompStarGraph, SingleStarModes) {
  CompStarSeries star;
  // The empty first frame gives no point, so time counts from 1000 and the last point falls at
  // 120. The zero flux still gives one.
  star.frames = {std::nullopt, At(1000.0, 10000.0), At(1060.0, 0.0), At(1120.0, 100.0)};
  const auto raw = SingleStarPoints(star, kGraphRawMagnitude);
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[0].x, 0.0);
  EXPECT_DOUBLE_EQ(raw[0].y, -10.0);
  EXPECT_EQ(raw[1].y, 0.0);  // no flux
  EXPECT_EQ(raw[2].x, 120.0);
  EXPECT_DOUBLE_EQ(raw[2].y, -5.0);
  EXPECT_DOUBLE_EQ(SingleStarPoints(star, kGraphSnr)[0].y, 100.0);
  EXPECT_DOUBLE_EQ(SingleStarPoints(star, kGraphComputedMagnitude)[2].y, 13.12);
}

// Two stars on every frame mirror each other about 0 in the median mode; a third star off the
// second frame leaves that frame's level to the two that were measured there.
TEST(CompStarGraph, DeltaMagnitudesOfTheStarsMeasuredOnEachFrame) {
  std::vector<CompStarSeries> stars(3);
  stars[0] = {12.0, {At(500.0, 10000.0), At(560.0, 12000.0)}};
  stars[1] = {13.0, {At(500.0, 4000.0), At(560.0, 4100.0)}};
  stars[2] = {11.0, {At(500.0, 25000.0), std::nullopt}};
  const auto median = DeltaMagnitudePoints(stars, kGraphDeltaMedian);
  // Two points each for stars 0 and 1 and one for star 2, in that order: star 0 at 0 and 1, star 1
  // at 2 and 3, star 2 at 4.
  ASSERT_EQ(median.size(), 5u);
  // Frame 1: stars 0 and 1 only; their median is their mean.
  const double d0 = Delta(12.0, 12000.0), d1 = Delta(13.0, 4100.0);
  EXPECT_NEAR(median[1].y, d0 - (d0 + d1) / 2.0, 1e-12);
  EXPECT_NEAR(median[3].y, -median[1].y, 1e-12);
  EXPECT_EQ(median[1].x, 60.0);
  EXPECT_EQ(median[1].series, 0);
  EXPECT_EQ(median[4].series, 2);
  // Frame 0: three stars, the middle one.
  const double e[] = {Delta(12.0, 10000.0), Delta(13.0, 4000.0), Delta(11.0, 25000.0)};
  // Takes the middle of three without sorting. The values are about 22.000, 22.005 and 21.995, so
  // star 0 is the middle one.
  const double middle = std::max(std::min(e[0], e[1]), std::min(std::max(e[0], e[1]), e[2]));
  EXPECT_NEAR(median[0].y, e[0] - middle, 1e-12);

  const auto average = DeltaMagnitudePoints(stars, kGraphDeltaAverage);
  EXPECT_NEAR(average[0].y, e[0] - (e[0] + e[1] + e[2]) / 3.0, 1e-12);
  EXPECT_NEAR(average[1].y, d0 - (d0 + d1) / 2.0, 1e-12);

  // A star without measurements moves neither the levels nor the time origin.
  stars.push_back({10.0, {std::nullopt, std::nullopt}});
  const auto more = DeltaMagnitudePoints(stars, kGraphDeltaMedian);
  ASSERT_EQ(more.size(), 5u);
  EXPECT_EQ(more[0].x, 0.0);
  EXPECT_NEAR(more[1].y, median[1].y, 1e-12);
  EXPECT_TRUE(DeltaMagnitudePoints({}, kGraphDeltaMedian).empty());
}

TEST(CompStarGraph, SettingsFile) {
  varnu::test::ScopedDataDir data;
  // No file has been saved yet, so this is the default mode.
  EXPECT_EQ(LoadCompStarGraphSettings().graphMode, kGraphRawMagnitude);
  ASSERT_TRUE(SaveCompStarGraphSettings({kGraphDeltaMedian, 2}));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / kCompStarGraphFile);
  // Four bytes of version, two settings of four bytes and 8 reserved.
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 0), 0x1FFFF);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4), 4);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 8), 2);
  EXPECT_EQ(LoadCompStarGraphSettings().scaling, 2);
  std::vector<unsigned char> other = bytes;
  // Only the version changes and the rest stays whole, so falling back to the defaults is due to
  // the version alone.
  varnu::test::Put(other, 0, std::int32_t{0x20000});
  varnu::test::WriteFileBytes(data.path() / kCompStarGraphFile, other);
  const CompStarGraphSettings defaults = LoadCompStarGraphSettings();
  EXPECT_EQ(defaults.graphMode, kGraphRawMagnitude);
  EXPECT_EQ(defaults.scaling, 1);
  EXPECT_EQ(GraphLabels(kGraphDeltaMedian).title, "Comp Star Comparison (Median)");
  EXPECT_FALSE(GraphLabels(kGraphSnr).yInverted);
}
