#include "tracker/tracking_progress.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(TrackingProgressTest, TheEstimateComesFromTheRateMeasuredSoFar) {
  const struct {
    const char* name;
    std::int64_t done, total;
    double elapsed;
    int percent, barPosition, barRange;
    std::optional<double> remaining;
  } cases[] = {
      {"nothing to search", 0, 0, 5.0, 0, 0, 0, std::nullopt},
      {"no motion done yet: no rate", 0, 800, 30.0, 0, 0, 800, std::nullopt},
      {"one motion moves the bar", 1, 800, 2.0, 0, 1, 800, 1598.0},
      {"a steady rate", 100, 1000, 60.0, 10, 100, 1000, 540.0},
      {"percent rounds down", 379, 1000, 37.9, 37, 379, 1000, 62.1},
      {"all done", 1000, 1000, 600.0, 100, 1000, 1000, 0.0},
      {"more reported than expected", 1200, 1000, 600.0, 100, 1000, 1000, 0.0},
      {"a clock that went back", 10, 20, -3.0, 50, 10, 20, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrackingEstimate e = EstimateTracking(c.done, c.total, c.elapsed);
    EXPECT_EQ(e.percent, c.percent);
    EXPECT_EQ(e.barPosition, c.barPosition);
    EXPECT_EQ(e.barRange, c.barRange);
    ASSERT_EQ(e.remainingSeconds.has_value(), c.remaining.has_value());
    if (c.remaining) {
      EXPECT_NEAR(*e.remainingSeconds, *c.remaining, 1e-9);
    }
  }
}

TEST(TrackingProgressTest, AHugeSearchKeepsTheBarWithinAnInt) {
  const std::int64_t total = 6'000'000'000;  // past what an int holds
  const TrackingEstimate e = EstimateTracking(total / 2, total, 10.0);
  EXPECT_GT(e.barRange, 0);
  EXPECT_NEAR(static_cast<double>(e.barPosition) / e.barRange, 0.5, 1e-6);
  EXPECT_EQ(e.percent, 50);
}

TEST(TrackingProgressTest, RemainingTimeIsWrittenInSecondsMinutesOrHours) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0.0, " Estimated time remaining=0 seconds"},
      {59.4, " Estimated time remaining=59 seconds"},
      {90.0, " Estimated time remaining=1.50 minutes"},
      {3599.0, " Estimated time remaining=59.98 minutes"},
      {5400.0, " Estimated time remaining=1.50 hours"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemainingTimeText(c.seconds), c.text) << c.seconds;
}

TEST(TrackingProgressTest, SlicesAddUpToOneSearchThatEndsWholeOrCutShort) {
  TrackingProgress progress;
  EXPECT_FALSE(progress.CutShort());  // no search
  constexpr int kSlices = 4, kEach = 250;
  std::vector<std::thread> slices;
  for (int s = 0; s < kSlices; ++s)
    slices.emplace_back([&] {
      progress.Expect(kSlices * kEach);
      for (int i = 0; i < kEach; ++i) progress.AddDone();
    });
  for (std::thread& t : slices) t.join();
  EXPECT_EQ(progress.Total(), kSlices * kEach);
  EXPECT_EQ(progress.Done(), kSlices * kEach);
  EXPECT_FALSE(progress.CutShort());
  EXPECT_GE(progress.ElapsedSeconds(), 0.0);

  progress.Reset();
  EXPECT_EQ(progress.ElapsedSeconds(), 0.0);
  progress.Expect(1000);
  progress.AddDone(370);
  EXPECT_TRUE(progress.CutShort());
  EXPECT_EQ(progress.Estimate().percent, 37);
  // More paused than elapsed: no time is left to share out.
  EXPECT_EQ(progress.Estimate(1e6).remainingSeconds, 0.0);
}

// A long search says early how long it will take, and again as it goes, a tenth at a time.
TEST(TrackingProgressTest, TheWholeSearchIsEstimatedOnceTheFirstMotionsAreTimedThenEachTenth) {
  TrackingProgress progress;
  progress.Expect(1'611'288);
  const struct {
    std::int64_t add;
    double elapsed;
    const char* line;  // null: nothing to log yet
  } steps[] = {
      {0, 30.0, nullptr},  // no motion timed
      {400, 1.0, nullptr},
      {400, 9.9, nullptr},
      {200, 12.0,
       "Estimated time of the whole search = 5.37 hours (1000 of its 1611288 steps done in 12 "
       "seconds)"},
      {1000, 20.0, nullptr},  // once for the first tenth
      {161'129 - 2000, 1800.0,
       "Estimated time of the whole search = 5.00 hours (161129 of its 1611288 steps done in "
       "30.00 minutes)"},
      {10, 1801.0, nullptr},
      {800'000, 10800.0,
       "Estimated time of the whole search = 5.03 hours (961139 of its 1611288 steps done in "
       "3.00 hours)"},  // several tenths at once: one line
      {200'000, 13000.0,
       "Estimated time of the whole search = 5.01 hours (1161139 of its 1611288 steps done in "
       "3.61 hours)"},
      {450'149, 14000.0, nullptr},  // done: nothing more to say
  };
  for (const auto& s : steps) {
    progress.AddDone(s.add);
    const std::optional<std::string> line = progress.TakeEstimateLineAt(s.elapsed);
    SCOPED_TRACE(progress.Done());
    ASSERT_EQ(line.has_value(), s.line != nullptr) << line.value_or("");
    if (s.line) {
      EXPECT_EQ(*line, s.line);
    }
  }
  progress.Reset();
  progress.Expect(100);
  progress.AddDone(12);  // a short search: its first tenth comes before the first timing
  EXPECT_EQ(progress.TakeEstimateLineAt(0.6),
            "Estimated time of the whole search = 5 seconds (12 of its 100 steps done in 1 "
            "seconds)");
  progress.AddDone(30);
  EXPECT_EQ(progress.TakeEstimateLineAt(1.5), std::nullopt);  // a search this short says it once
}

}  // namespace
