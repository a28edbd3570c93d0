#include "tracker/run_tracker_settings.h"

#include <gtest/gtest.h>

#include "tracker/adaptive_tracker_config.h"
#include "tracker/auto_run_settings.h"

namespace {

TEST(StackImagesTest, AnAutomaticRunsRecordFillsTheAdaptiveConfiguration) {
  AutoRunSettings r;
  r.forceGranularity = true;
  r.granularity = 41;
  r.maxStreak = 3.0;
  r.limitSpeed = true;
  r.speedStart = 0.3;
  r.speedStop = 1.9;
  r.limitPA = true;
  r.paStart = 15.0;
  r.paStop = 75.0;
  r.cropSearch = false;
  r.cropAmount = 44;
  r.multithreading = false;
  r.threads = 7;
  for (double shift : {-1.0, 2.5}) {
    SCOPED_TRACE(shift);
    r.minImageShift = shift;
    AdaptiveTrackerSettings s;
    FillFromAutoRunSettings(s, 60.0, r);
    EXPECT_EQ(s.RateStart, 20.0);  // exposure over streak
    EXPECT_EQ(s.Step, shift > 0 ? shift : kStandardStep);
    EXPECT_EQ(s.ForceGranularity, 1);
    EXPECT_EQ(s.Granularity, 41);
    EXPECT_EQ(s.LimitSpeed, 1);
    EXPECT_EQ(s.SpeedMin, 0.3);
    EXPECT_EQ(s.SpeedMax, 1.9);
    EXPECT_EQ(s.LimitPA, 1);
    EXPECT_EQ(s.PAMin, 15.0);
    EXPECT_EQ(s.PAMax, 75.0);
    EXPECT_EQ(s.CropEdges, 0);
    EXPECT_EQ(s.CropPixels, 44);
    EXPECT_EQ(s.Multithreading, 0);
    EXPECT_EQ(s.Threads, 7);
  }
}

}  // namespace
