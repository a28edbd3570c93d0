#include "improc/frame_background.h"

#include <gtest/gtest.h>

#include <vector>

#include "imagemodel/img_frame.h"

namespace {

TEST(FrameBackgroundTest, MeasuresOnceAndKeepsAnyCacheButZero) {
  struct Case {
    const char* name;
    double cached;
    double level;        // returned
    double storedLevel;  // the frame's background level afterwards
  } cases[] = {
      {"nothing cached: the median of the samples", 0.0, 1000.0, 1000.0},
      {"a cache is returned as it is", 250.5, 250.5, -1.0},
      {"a negative cache is a cache too", -3.0, -3.0, -1.0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(40 * 30, 1000);
    pixels[5] = 60000;  // one hot pixel does not move the median
    ImgFrame frame;
    frame.SetPixelSlice(pixels, 40, 30);
    frame.cachedBackground = c.cached;
    frame.backgroundLevel = -1.0;
    EXPECT_EQ(GetBackgroundLevel(frame), c.level) << c.name;
    EXPECT_EQ(frame.cachedBackground, c.level) << c.name;
    EXPECT_EQ(frame.backgroundLevel, c.storedLevel) << c.name;
    pixels.assign(pixels.size(), 3);
    EXPECT_EQ(GetBackgroundLevel(frame), c.level) << c.name << ": measured once";
  }
}

}  // namespace
