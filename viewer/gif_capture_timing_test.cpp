#include "viewer/gif_capture_timing.h"

#include <gtest/gtest.h>

namespace {

TEST(GifCaptureTimingTest, FramesComeAtLeastThirtyMillisecondsApart) {
  GifCaptureTiming timing;
  struct Step {
    std::int64_t now;
    std::optional<std::int32_t> delay;
  };
  // Redraws 10 ms apart after the start at 1000, then one 47 ms after the last frame.
  for (const Step& s : {Step{1000, std::nullopt}, Step{1010, std::nullopt},
                        Step{1020, std::nullopt}, Step{1030, 3}, Step{1040, std::nullopt},
                        Step{1059, std::nullopt}, Step{1060, 3}, Step{1107, 4}}) {
    SCOPED_TRACE(s.now);
    EXPECT_EQ(timing.Tick(s.now), s.delay);
  }
  EXPECT_EQ(timing.lastFrameMs, 1107);
}

}  // namespace
