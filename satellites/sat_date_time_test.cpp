#include "satellites/sat_date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/python_oracle.h"

namespace {

// Per Julian Date: ERFA's calendar date with the fraction of the day and its sidereal time.
const char kCalendarOracle[] = R"(
for text in sys.argv[1:]:
    jd = float(text)
    y, m, d, f = erfa.jd2cal(jd, 0.0)
    print(y, m, d, '%.15f' % f, '%.12f' % math.degrees(erfa.gmst82(jd, 0.0)))
)";

TEST(SatDateTimeTest, CalendarAndSiderealTimeAgreeWithErfa) {
  const std::vector<std::string> jds = {"2451545.0",    "2460310.7512345", "2460369.5",
                                        "2451604.4999", "2415020.3",       "2488128.61",
                                        "2299160.5",    "2459580.9999"};
  const auto output =
      varnu::test::PythonOutput("import sys, math\nimport erfa", kCalendarOracle, jds);
  if (!output) GTEST_SKIP() << "python3-erfa is missing";
  std::istringstream in(*output);
  for (const std::string& text : jds) {
    SCOPED_TRACE(text);
    int year, month, day;
    double fraction, gmst;
    ASSERT_TRUE(in >> year >> month >> day >> fraction >> gmst);
    SatDateTime t;
    t.FromJulianDate(std::stod(text));
    EXPECT_EQ(t.year, year);
    EXPECT_EQ(t.month, month);
    EXPECT_EQ(t.day, day);
    EXPECT_NEAR(t.hour + (t.minute + t.second / 60) / 60, fraction * 24, 1e-7);
    EXPECT_NEAR(std::remainder(t.siderealTime - gmst, 360.0), 0, 1e-6);
    EXPECT_GE(t.siderealTime, 0);
    EXPECT_LT(t.siderealTime, 360);
    EXPECT_EQ(t.modifiedJulianDate, std::stod(text) - 2400000.5);
    // And back from the calendar.
    SatDateTime back = t;
    back.ComputeJulianDate();
    EXPECT_NEAR(back.julianDate, std::stod(text), 1e-8);
  }
}

TEST(SatDateTimeTest, DayOfYearAndTleEpoch) {
  const struct {
    const char* name;
    int year, month, day, hour;
    int dayOfYear;
    double epoch;
  } cases[] = {
      {"leap day", 2024, 2, 29, 12, 60, 24060.5},
      {"after a leap day", 2000, 3, 1, 0, 61, 61.0},
      {"century without a leap day", 2100, 3, 1, 0, 60, 100060.0},
      {"last day before 2000", 1999, 12, 31, 18, 365, 99365.75},
      {"first day", 2026, 1, 1, 6, 1, 26001.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SatDateTime t;
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.hour = c.hour;
    t.ComputeJulianDate();
    SatDateTime fromJd;
    fromJd.FromJulianDate(t.julianDate);
    EXPECT_EQ(fromJd.dayOfYear, c.dayOfYear);
    EXPECT_NEAR(fromJd.tleEpoch, c.epoch, 1e-9);
  }
}

TEST(SatDateTimeTest, SecondsCloseToTheMinuteRoundUp) {
  const double midnight = 2460310.5;  // 2024-01-01 0h
  const struct {
    const char* name;
    double jd;
    double hour, minute, second;
  } cases[] = {
      {"12:59:59.99995", midnight + (13 * 3600 - 5e-5) / 86400, 13, 0, 0},
      {"12:34:59.99997", midnight + (12 * 3600 + 35 * 60 - 3e-5) / 86400, 12, 35, 0},
      {"12:34:59.9990", midnight + (12 * 3600 + 35 * 60 - 1e-3) / 86400, 12, 34, 59.999},
      // The hour is not carried into the day; the epoch value stays right.
      {"23:59:59.99995", midnight + (86400 - 5e-5) / 86400, 24, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SatDateTime t;
    t.FromJulianDate(c.jd);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_NEAR(t.second, c.second, 1e-4);  // a Julian Date carries about 40 microseconds
    EXPECT_NEAR(t.tleEpoch, 24001 + (c.jd - midnight), 1e-8);
  }
}

}  // namespace
