#include "viewer/frame_time_span.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeSpanTest, LastStartLessFirstStartPlusTheFirstExposure) {
  struct Case {
    double firstStart, lastStart, exposure;
    const char* text;
  };
  for (const Case& c : {Case{1000.0, 1000.0, 60.0, "60.000 sec (1.00 min)"},
                        Case{1000.0, 1360.0, 60.0, "420.000 sec (7.00 min)"},
                        Case{0.0, 0.25, 0.5, "0.750 sec (0.01 min)"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FrameTimeSpanText(c.firstStart, c.lastStart, c.exposure), c.text);
  }
}

}  // namespace
