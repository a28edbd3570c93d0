/*
 * Checks the date and time text against a table: rounding down, a carry into the next second,
 * times just before 1970, and values no calendar can date, which give the 1970 start.
 */
#include "imagemodel/img_frame_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(HeaderTimeText, HeaderTimesRoundToTheMillisecondAndRefuseWhatNoCalendarDates) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {1673751845.2504, "2023-01-15T03:04:05.250"},
      {1673751845.9996, "2023-01-15T03:04:06.000"},
      {-0.0004, "1970-01-01T00:00:00.000"},
      {-1.5, "1969-12-31T23:59:58.500"},
      {std::nan(""), "1970-01-01T00:00:00.000"},
      {std::numeric_limits<double>::infinity(), "1970-01-01T00:00:00.000"},
      {1e300, "1970-01-01T00:00:00.000"},
      {-1e300, "1970-01-01T00:00:00.000"},
      {5e16, "1970-01-01T00:00:00.000"},
  };
  // The streamed seconds tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(FormatUtcDateTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
