#include "tools/date_time_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeTextTest, ValidTexts) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"2024-01-02 03:04:05", true},  {"1600-01-01 00:00:00", true},
               {"3000-12-31 23:59:59", true},  {"1599-12-31 23:59:59", false},
               {"3001-01-01 00:00:00", false}, {"2024-01-02 03:04:5", false},
               {"2024/01/02 03:04:05", false}, {"2024-01-02 03-04:05", false},
               {"2024-01-02 03:04-05", false}, {"2024-01-02 03:04:05 ", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidDateTimeText(c.text), c.valid) << c.text;
}

TEST(DateTimeTextTest, ParsesAndFormatsUtc) {
  double t = -1;
  ASSERT_TRUE(ParseDateTimeText("2024-01-02 03:04:05", t));
  EXPECT_EQ(t, 1704164645.0);
  EXPECT_EQ(FormatDateTimeText(t + 0.9), "2024-01-02 03:04:05");
  EXPECT_EQ(FormatDateTimeText(951782400.0), "2000-02-29 00:00:00");
  t = 5;
  EXPECT_FALSE(ParseDateTimeText("2024-01-02", t));
  EXPECT_EQ(t, 0.0);
}

}  // namespace
