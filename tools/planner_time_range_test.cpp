#include "tools/planner_time_range.h"

#include <gtest/gtest.h>

namespace {

TEST(PlannerTimeRangeTest, RangesAndTheirMessages) {
  const struct {
    const char* what;
    PlannerRangeInputs inputs;
    double start, stop;
    int step;
    const char* error;
  } cases[] = {
      {"UTC",
       {"2024-01-02 03:04:05", "2024-01-02 04:04:05", 1, true, 5.5},
       1704164645,
       1704168245,
       10,
       nullptr},
      {"local east of Greenwich",
       {"2024-01-02 03:04:05", "2024-01-02 03:04:05", 2, false, 2},
       1704164645 - 7200,
       1704164645 - 7200,
       60,
       nullptr},
      {"local west of Greenwich",
       {"2024-01-02 03:04:05", "2024-01-02 03:05:05", 0, false, -4.5},
       1704164645 + 16200,
       1704164705 + 16200,
       1,
       nullptr},
      {"another step choice",
       {"2024-01-02 03:04:05", "2024-01-02 03:05:05", 3, true, 0},
       1704164645,
       1704164705,
       0,
       nullptr},
      {"bad start",
       {"2024-01-02 3:04:05", "2024-01-02 03:05:05", 0, true, 0},
       0,
       0,
       0,
       "Invalid start time: please use YYYY-MM-DD HH:MM:SS"},
      {"bad stop",
       {"2024-01-02 03:04:05", "1599-01-02 03:05:05", 0, true, 0},
       0,
       0,
       0,
       "Invalid stop time: please use YYYY-MM-DD HH:MM:SS"},
      {"stop first",
       {"2024-01-02 03:04:05", "2024-01-02 03:04:04", 0, true, 0},
       0,
       0,
       0,
       "Stop time is before start time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = ReadPlannerRange(c.inputs);
    if (c.error) {
      ASSERT_TRUE(std::holds_alternative<std::string>(result));
      EXPECT_EQ(std::get<std::string>(result), c.error);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<PlannerRange>(result));
    const PlannerRange& r = std::get<PlannerRange>(result);
    EXPECT_EQ(r.start, c.start);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.stepMinutes, c.step);
  }
}

TEST(PlannerTimeRangeTest, ZoneOffsets) {
  const struct {
    const char* text;
    bool ok;
    double hours;
  } cases[] = {{"0", true, 0}, {"-5.5", true, -5.5}, {"14", true, 14}, {"14.5", false, 0},
               {"", false, 0}, {"2h", false, 0},     {"nan", false, 0}};
  for (const auto& c : cases) {
    double hours = 99;
    EXPECT_EQ(ParseZoneHours(c.text, hours), c.ok) << c.text;
    EXPECT_EQ(hours, c.ok ? c.hours : 99) << c.text;
  }
}

}  // namespace
