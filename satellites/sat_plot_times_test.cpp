#include "satellites/sat_plot_times.h"

#include <gtest/gtest.h>

#include "foundation/time_conversions.h"

namespace {

TEST(SatPlotTimes, TrackTimesStartAnHourBeforeAndTripleTheStepFor72Hours) {
  const double s = MakeTime64Utc(2024, 1, 1, 10, 0, 0);
  const PlotTrackTimes day = FillTrackTimes(s, 1440, 0);
  const PlotTrackTimes three = FillTrackTimes(s, 4320, 0);
  EXPECT_EQ(day.times.front(), s - 3600);
  EXPECT_EQ(three.times.front(), s - 3600);
  EXPECT_EQ(day.times[1] - day.times[0], 60.0);
  EXPECT_EQ(three.times[1] - three.times[0], 180.0);
  EXPECT_GT(day.times.back(), s + 86400);
  EXPECT_LE(day.times[day.times.size() - 2], s + 86400);
  EXPECT_GT(three.times.back(), s + 3 * 86400);
  EXPECT_EQ(day.times[day.startIndex], s);
  EXPECT_EQ(three.times[three.startIndex], s);
  const PlotTrackTimes hourly = FillTrackTimes(s, 1440, 2);
  EXPECT_EQ(hourly.times[1] - hourly.times[0], 3600.0);
  EXPECT_EQ(hourly.startIndex, 1);
  EXPECT_EQ(FillTrackTimes(s, 1440, 1).times[1] - s + 3600, 600.0);
}

TEST(SatPlotTimes, HeatmapTimesSpanOneDay) {
  const auto times = FillHeatmapTimes(1000.0);
  ASSERT_EQ(times.size(), 600u);
  EXPECT_DOUBLE_EQ(times.back(), 1000.0 + 86400.0);
}

TEST(SatPlotTimes, SliderTexts) {
  struct Case {
    double x, span;
    const char* text;
  } cases[] = {
      {0.0, 90000, "-60.00 minutes"}, {0.5, 90000, "+11.50 hours"},  {0.04, 90000, "+0.00 seconds"},
      {0.0, 3600, "-60.00 minutes"},  {1.0, 3660, "+60.00 seconds"}, {1.0, 3661, "+1.02 minutes"},
      {1.0, 7200, "+60.00 minutes"},  {0.0, 3540, "-60.00 minutes"}, {1.0, 3540, "-60.00 seconds"},
      {0.0, 0, "-60.00 minutes"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatTimeOffset(c.x, c.span), c.text) << c.x << " " << c.span;
  EXPECT_EQ(FormatTimeOffset(0.0, 90000), "-60.00 minutes");
}

TEST(SatPlotTimes, StartTextFromLocalTimeAndErrors) {
  auto local = UtcStartText("2024-01-01 12:00:00", false, 2);
  ASSERT_EQ(local.index(), 0u);
  EXPECT_EQ(std::get<0>(local), "2024-01-01 10:00:00");
  auto utc = UtcStartText("2024-01-01 12:00:00", true, 2);
  EXPECT_EQ(std::get<0>(utc), "2024-01-01 12:00:00");
  EXPECT_EQ(std::get<0>(UtcStartText("2024-01-01 01:00:00", false, 2)), "2023-12-31 23:00:00");
  for (const char* bad : {"2024-01-01", "2024/01/01 12:00:00", "1599-01-01 12:00:00", ""}) {
    auto r = UtcStartText(bad, true, 0);
    ASSERT_EQ(r.index(), 1u) << bad;
    EXPECT_EQ(std::get<1>(r), "Invalid start date.\r\nMust be in YYYY-MM-DD HH:MM:SS");
  }
}

}  // namespace
