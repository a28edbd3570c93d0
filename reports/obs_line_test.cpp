#include "reports/obs_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ObsLineTest, FindObsLineNearTakesTheFirstWithinFiveSecondsAndTenArcseconds) {
  ObsLineList list(3);
  list[0].time = 1000;
  list[0].ra = 10.0;
  list[1].time = 1005;
  list[1].ra = 10.0 + 9.9 / 3600;
  list[1].dec = -9.9 / 3600;
  list[2] = list[1];
  EXPECT_EQ(FindObsLineNear(1000, 10.0, 0.0, list), &list[0]);
  EXPECT_EQ(FindObsLineNear(1006, 10.0, 0.0, list), &list[1]);
  EXPECT_EQ(FindObsLineNear(1011, 10.0, 0.0, list), nullptr);
  EXPECT_EQ(FindObsLineNear(1005, 10.0 + 20.0 / 3600, 0.0, list), nullptr);
  EXPECT_EQ(FindObsLineNear(1005, 10.0, 20.0 / 3600, list), nullptr);
}

TEST(ObsLineTest, TextsAreCutToTheirFieldLessOne) {
  EXPECT_EQ(FitObsText("12345678901234567890123", kObsLineStationBytes), "1234567890123456789");
  EXPECT_EQ(FitObsText("568", kObsLineStationBytes), "568");
}

}  // namespace
