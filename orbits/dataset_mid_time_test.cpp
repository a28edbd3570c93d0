#include "orbits/dataset_mid_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DatasetMidTimeTest, MiddleFrameByTheObservatorysTiming) {
  const std::vector<FrameTime> frames = {{1000.0, 10.0}, {2000.0, 60.0}, {3000.0, 30.0}};
  struct Case {
    int reference;
    bool offsetEnabled, midTimeSet;
    double expected;
  };
  for (const Case c :
       {Case{0, false, false, 2030.0}, Case{1, false, false, 2000.0}, Case{2, false, false, 1970.0},
        Case{0, true, false, 2032.5}, Case{0, false, true, 2000.0}, Case{2, true, true, 2002.5}}) {
    SCOPED_TRACE(c.reference * 100 + c.offsetEnabled * 10 + c.midTimeSet);
    ObservationTiming timing;
    timing.timeReference = c.reference;
    timing.timeOffset = 2.5;
    timing.timeOffsetEnabled = c.offsetEnabled;
    const auto t = GetDatasetMidTime(timing, frames, c.midTimeSet, {});
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(*t, c.expected);
  }
  // Four frames: the third (index 2) is the middle one.
  const std::vector<FrameTime> four = {{0, 0}, {0, 0}, {500.0, 0}, {0, 0}};
  EXPECT_EQ(GetDatasetMidTime(ObservationTiming{}, four, false, {}), 500.0);
  EXPECT_FALSE(GetDatasetMidTime(ObservationTiming{}, {}, false, {}));
}

TEST(DatasetMidTimeTest, NoObservatoryIsLogged) {
  std::vector<std::string> log;
  const std::vector<FrameTime> frames = {{1000.0, 10.0}};
  EXPECT_FALSE(GetDatasetMidTime(std::nullopt, frames, false,
                                 [&log](std::string text, int) { log.push_back(text); }));
  EXPECT_EQ(log, std::vector<std::string>{"Please specify observatory settings."});
}

}  // namespace
