/*
 * Checks the samplers on small synthetic frames whose statistics can be worked out by hand. Each
 * test starts from generator seed 1, so its draws repeat from run to run, and a sampler's result
 * depends on the calls made before it in the same test. Some checks reseed to replay known
 * positions, while others compare with the exact distribution inside a tolerance.
 */
#include "improc/background_samplers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "improc/test_frames.h"
#include "improc/thread_random.h"

using varnu::test::TestFrame;

namespace {

// scratch_ holds 512 floats, the smallest buffer SampleBackgroundFast accepts.
class BackgroundSamplersTest : public ::testing::Test {
 protected:
  void SetUp() override { ThreadRandom::Seed(1); }
  std::vector<float> scratch_ = std::vector<float>(512);
};

TEST_F(BackgroundSamplersTest, GeneratorSequenceAndFreshThreads) {
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(ThreadRandom::Draw(), expected);
  // Reseeding this thread must not reach the worker, which still begins with 41, the first number
  // after seed 1.
  ThreadRandom::Seed(12345);
  int onWorker = 0;
  std::thread([&] { onWorker = ThreadRandom::Draw(); }).join();
  EXPECT_EQ(onWorker, 41);
}

TEST_F(BackgroundSamplersTest, ZeroAndConstantFrames) {
  const TestFrame zeros(64, 48, [](int, int) { return 0; });
  const MeanDeviation slow = SampleBackground512(zeros.view());
  EXPECT_EQ(slow.mean, 0);
  EXPECT_EQ(slow.deviation, 1);
  // Every eleventh draw of a position (two numbers) is accepted.
  ThreadRandom::Seed(1);
  SampleBackground512(zeros.view());
  const std::uint32_t afterSlow = ThreadRandom::State();
  ThreadRandom::Seed(1);
  // 512 samples of 11 positions with two numbers each make 11264 draws. Equal end states show that
  // the sampler used exactly as many.
  for (int i = 0; i < 512 * 11 * 2; ++i) ThreadRandom::Draw();
  EXPECT_EQ(afterSlow, ThreadRandom::State());

  const MeanDeviation fast = SampleBackgroundFast(zeros.view(), scratch_);
  EXPECT_EQ(fast.mean, 0);
  EXPECT_EQ(fast.deviation, 1);
  EXPECT_EQ(EstimateBackgroundMedian(zeros.view()), 0);
  const BackgroundQuantiles quantiles = SampleBackgroundQuantiles(zeros.view(), 0.1);
  // None of the three can be negative, so a sum of 0 means each is 0.
  EXPECT_EQ(quantiles.atFraction + quantiles.median + quantiles.q3, 0);

  const TestFrame flat(64, 48, [](int, int) { return 1000; });
  EXPECT_EQ(SampleBackground512(flat.view()).mean, 1000);
  EXPECT_EQ(SampleBackground512(flat.view()).deviation, 1);
  EXPECT_EQ(SampleBackgroundFast(flat.view(), scratch_).deviation, 1);
  EXPECT_EQ(EstimateBackgroundMedian(flat.view()), 1000);
  // Only 64 x 48 of the 801 x 801 positions in reach lie inside this frame, about 1 in 209, so 512
  // tries can expect two or three hits. Draws added earlier in the test could leave none, and the
  // median would be 0.
  const LocalBackground local = SampleLocalBackground(flat.view(), 30, 20);
  EXPECT_EQ(local.median, 1000);
  EXPECT_EQ(local.deviation, 0);  // no fences and no floor here
}

TEST_F(BackgroundSamplersTest, HotColumnIsRejectedOnlyWithEnoughDistinctValues) {
  // Columns 0 to 9 hold 100 to 104 twice, column 10 is hot.
  const TestFrame frame(11, 10, [](int x, int) { return x == 10 ? 60000 : 100 + x % 5; });
  for (const MeanDeviation& result :
       {SampleBackground512(frame.view()), SampleBackgroundFast(frame.view(), scratch_)}) {
    // The five ordinary values are equally frequent, with mean 102 and variance (4 + 1 + 0 + 1 +
    // 4) / 5 = 2.
    EXPECT_NEAR(result.mean, 102, 0.5);
    EXPECT_NEAR(result.deviation, std::sqrt(2.0), 0.3);
  }
  // With only two distinct values the list is kept whole.
  const TestFrame twoValues(10, 10, [](int x, int) { return x == 9 ? 60000 : 100; });
  // One column in ten at 60000 lifts the expected mean to about 6090.
  EXPECT_GT(SampleBackground512(twoValues.view()).mean, 1000);
}

TEST_F(BackgroundSamplersTest, NearSamplerDrawsColumnThenRowAroundTheCentre) {
  // Seed 1: draws 41, 18467, 6334, 26500, 19169, 15724 give offsets (mod 257) from the corner
  // (0, 0) of the reach: (41, 220), (166, 29), (151, 47).
  const TestFrame columns(300, 300, [](int x, int) { return x; });
  const TestFrame rows(300, 300, [](int, int y) { return y; });
  // With centre and reach both 128 the offsets are the coordinates themselves, and each pixel
  // holds its column, so the mean reveals which columns were drawn. The quartiles 41 and 166 put
  // the fences at -334 and 541, and all three values stay in.
  const MeanDeviation byColumn = SampleBackgroundNear(columns.view(), scratch_, 3, 128, 128);
  EXPECT_NEAR(byColumn.mean, (41 + 166 + 151) / 3.0, 1e-4);
  const double m = (41 + 166 + 151) / 3.0;
  EXPECT_NEAR(byColumn.deviation,
              std::sqrt(((41 - m) * (41 - m) + (166 - m) * (166 - m) + (151 - m) * (151 - m)) / 2),
              1e-3);
  ThreadRandom::Seed(1);
  EXPECT_NEAR(SampleBackgroundNear(rows.view(), scratch_, 3, 128, 128).mean, (220 + 29 + 47) / 3.0,
              1e-4);
  EXPECT_EQ(SampleBackgroundNear(rows.view(), scratch_, 0, 128, 128).deviation, 0);
  // Two of the three positions fall outside a frame of 160 x 160 rows: 0 and 0, not 1.
  const TestFrame small(160, 160, [](int, int) { return 500; });
  // Reseeding replays the three positions; only (151, 47) is inside.
  ThreadRandom::Seed(1);
  const MeanDeviation few = SampleBackgroundNear(small.view(), scratch_, 3, 128, 128);
  EXPECT_EQ(few.mean, 0);
  EXPECT_EQ(few.deviation, 0);
}

TEST_F(BackgroundSamplersTest, QuantilesAndLocalQuartilesOfAGradient) {
  const TestFrame gradient(1000, 3, [](int x, int) { return x + 2; });
  const BackgroundQuantiles q = SampleBackgroundQuantiles(gradient.view(), 0.1);
  EXPECT_NEAR(q.atFraction, 102, 10);
  EXPECT_NEAR(q.median, 502, 10);
  EXPECT_NEAR(q.q3, 752, 10);
  // Index m lies past the last sample.
  EXPECT_EQ(SampleBackgroundQuantiles(gradient.view(), 1.0).atFraction, 0);
  EXPECT_NEAR(EstimateBackgroundMedian(gradient.view()), 502, 15);

  // Reach 400 around (400, 400) covers this frame exactly, so no draw misses. Values spread evenly
  // over 0 to 800 have a deviation of about 800 / sqrt(12) = 231.
  const TestFrame square(801, 801, [](int x, int) { return x; });
  const LocalBackground local = SampleLocalBackground(square.view(), 400, 400);
  EXPECT_NEAR(local.q1, 200, 40);
  EXPECT_NEAR(local.median, 400, 40);
  EXPECT_NEAR(local.q3, 600, 40);
  EXPECT_NEAR(local.mean, 400, 40);
  EXPECT_NEAR(local.deviation, 231, 25);
  const LocalBackground none =
      SampleLocalBackground(TestFrame(1, 1, [](int, int) { return 9; }).view(), 0, 0);
  EXPECT_EQ(none.median + none.mean + none.deviation, 0);
}

TEST_F(BackgroundSamplersTest, OnlyTheFirst32768ColumnsAreSampled) {
  const TestFrame wide(40000, 1, [](int x, int) { return x < 32768 ? 100 : 60000; });
  EXPECT_EQ(EstimateBackgroundMedian(wide.view()), 100);
  // About 18 percent of the columns are bright, too few to move the median, so this high quantile
  // is what would show one being sampled.
  EXPECT_EQ(SampleBackgroundQuantiles(wide.view(), 0.999).atFraction, 100);
}

TEST_F(BackgroundSamplersTest, ExcessHistogramCountsStepsOfThreeNoiseLevels) {
  // Background 100 and noise 10 everywhere but a skipped column; frame 0 at 100, frame 1 at
  // 115: steps of 0, 7.5, 15 and 22.5 above the background.
  const int w = 8, h = 4;
  std::vector<std::uint16_t> background(w * h, 100), noise(w * h, 10), set;
  for (int y = 0; y < h; ++y) background[y * w] = 1;
  set.insert(set.end(), w * h, 100);
  set.insert(set.end(), w * h, 115);
  // Starting at -1 shows that the sampler clears the counts itself.
  std::vector<std::int32_t> counts(4, -1);
  const double total = SampleExcessHistogram(set, background, noise, w, h, 2, counts);
  EXPECT_NEAR(total, 262144 * 7.0 / 8.0, 2000);
  // Both frames reach the background level, so each counted draw passes step 0; only frame 1, at
  // 115, passes steps 1 and 2, the latter by equality.
  EXPECT_EQ(counts[0], total);
  EXPECT_NEAR(counts[1], total / 2, 1500);
  EXPECT_EQ(counts[1], counts[2]);
  EXPECT_EQ(counts[3], 0);
  EXPECT_EQ(SampleExcessHistogram(set, background, noise, w, h, 0, counts), 0);
  // The rejected call still cleared the counts of the call before.
  EXPECT_EQ(counts[0], 0);
}

}  // namespace
