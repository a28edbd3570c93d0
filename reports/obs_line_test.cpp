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

namespace {

ObsLineList LinesAt(const std::vector<std::int64_t>& times) {
  ObsLineList list(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) list[i].time = times[i];
  return list;
}

std::vector<std::int64_t> TimesOf(const ObsLineList& list) {
  std::vector<std::int64_t> times;
  for (const ObsLine& line : list) times.push_back(line.time);
  return times;
}

constexpr std::int64_t kNight = 1'700'000'000;
constexpr std::int64_t kYear = 31'557'600;

// Lines every ten minutes through one night.
std::vector<std::int64_t> Night(int count) {
  std::vector<std::int64_t> times;
  for (int i = 0; i < count; ++i) times.push_back(kNight + 600 * i);
  return times;
}

TEST(ObsLineThinTest, LinesOutsideTheSpanGoButTheLastTwentyStay) {
  std::vector<std::int64_t> times = Night(25);
  for (int i = 0; i < 25; ++i) times[i] -= (25 - i) * kYear;  // years apart, oldest first
  ObsLineList list = LinesAt(times);
  EXPECT_TRUE(ThinObsLineList(list, kNight + 100 * kYear, 1.0));
  EXPECT_EQ(TimesOf(list), std::vector<std::int64_t>(times.begin() + 5, times.end()));

  list = LinesAt(times);
  ThinObsLineList(list, times[2], 1.5);
  std::vector<std::int64_t> expected(times.begin() + 1, times.begin() + 4);
  expected.insert(expected.end(), times.begin() + 5, times.end());
  EXPECT_EQ(TimesOf(list), expected);
}

TEST(ObsLineThinTest, CrowdedNightIsThinnedOnlyWhenTheListSpansHalfAYear) {
  const std::vector<std::int64_t> night = Night(39);
  ObsLineList list = LinesAt(night);
  ThinObsLineList(list, 0, 10.0);
  EXPECT_EQ(TimesOf(list), night);

  std::vector<std::int64_t> times = {kNight - kYear};
  times.insert(times.end(), night.begin(), night.end());
  list = LinesAt(times);
  ThinObsLineList(list, 0, 10.0);
  // Seven lines of the night fill the 24-hour window; the next ones go until the last 20.
  std::vector<std::int64_t> expected(times.begin(), times.begin() + 8);
  expected.insert(expected.end(), times.begin() + 20, times.end());
  EXPECT_EQ(TimesOf(list), expected);
}

}  // namespace
