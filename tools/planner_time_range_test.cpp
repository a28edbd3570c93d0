#include "tools/planner_time_range.h"

#include <gtest/gtest.h>

#include <array>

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
       {"2024-01-02 03:04:05", "2024-01-02 04:04:05", 2, false, 2},
       1704164645 - 7200,
       1704168245 - 7200,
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
       0,
       0,
       0,
       "Invalid step size"},
      {"a day and two minutes by minutes",
       {"2024-01-01 00:00:00", "2024-01-02 00:02:00", 0, true, 0},
       1704067200,
       1704067200 + 86520,
       1,
       nullptr},
      {"one second more",
       {"2024-01-01 00:00:00", "2024-01-02 00:02:01", 0, true, 0},
       0,
       0,
       0,
       "Duration must not exceed 1 day when using 1 minute step size"},
      {"eleven days by ten minutes",
       {"2024-01-01 00:00:00", "2024-01-12 00:00:00", 1, true, 0},
       0,
       0,
       0,
       "Duration must not exceed 10 days when using 10 minute step size"},
      {"sixty-one days by hours",
       {"2024-01-01 00:00:00", "2024-03-02 00:00:00", 2, true, 0},
       0,
       0,
       0,
       "Duration must not exceed 60 days when using 60 minute step size"},
      {"59 seconds",
       {"2024-01-01 00:00:00", "2024-01-01 00:00:59", 0, true, 0},
       0,
       0,
       0,
       "Stop date must be at least one minute after start date"},
      {"local start with offset 2",
       {"2024-06-01 12:00:00", "2024-06-01 13:00:00", 1, false, 2},
       1717243200 - 7200,
       1717246800 - 7200,
       10,
       nullptr},
      {"bad start",
       {"2024-01-02 3:04:05", "2024-01-02 03:05:05", 0, true, 0},
       0,
       0,
       0,
       "Invalid start date.\r\nMust be in YYYY-MM-DD HH:MM:SS"},
      {"bad stop",
       {"2024-01-02 03:04:05", "1599-01-02 03:05:05", 0, true, 0},
       0,
       0,
       0,
       "Invalid stop date.\r\nMust be in YYYY-MM-DD HH:MM:SS"},
      {"stop first",
       {"2024-01-02 03:04:05", "2024-01-02 03:04:04", 0, true, 0},
       0,
       0,
       0,
       "Stop date must be at least one minute after start date"},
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

TEST(PlannerTimeRangeTest, AltitudeLimits) {
  std::array<double, 6> limits = {-90.00005, 90, -90, 90, -90, 90};
  EXPECT_FALSE(CheckPlannerLimits(limits));
  limits[0] = -90.001;
  EXPECT_EQ(CheckPlannerLimits(limits), "[Min moon altitude] must be >= [-90.000000]");
  limits[0] = 0;
  limits[5] = 90.01;
  limits[3] = 91;
  EXPECT_EQ(CheckPlannerLimits(limits), "[Max sun altitude] must be <= [90.000000]");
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
