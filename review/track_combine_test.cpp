#include "review/track_combine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/binary_io.h"
#include "tests/test_support.h"

namespace {

TEST(TrackCombineSettingsTest, FileHoldsTheFieldsAtTheirOffsets) {
  varnu::test::ScopedDataDir data;
  TrackCombineSettings s;
  EXPECT_FALSE(LoadTrackCombineSettings(s));
  EXPECT_EQ(s, TrackCombineSettings{});
  EXPECT_EQ(s.zoom, 2);
  EXPECT_EQ(s.motion, 1);
  EXPECT_EQ(s.viewMode, 1);

  std::vector<unsigned char> bytes = {0x00, 0x00, 0x02, 0x00,   // version 0x20000
                                      0x10, 0x00, 0x00, 0x00,   // zoom 16
                                      0x18, 0xFC, 0xFF, 0xFF,   // contrast -1000
                                      0xF4, 0x01, 0x00, 0x00,   // intensity 500
                                      0x00, 0x00, 0x00, 0x00,   // Zero
                                      0x02, 0x00, 0x00, 0x00};  // Average
  bytes.resize(bytes.size() + 16, 0xAB);                        // reserved, kept as read
  varnu::test::WriteFileBytes(data.path() / "track_combine_conf.dat", bytes);
  ASSERT_TRUE(LoadTrackCombineSettings(s));
  EXPECT_EQ(s.zoom, 16);
  EXPECT_EQ(s.contrast, -1000);
  EXPECT_EQ(s.intensity, 500);
  EXPECT_EQ(s.motion, 0);
  EXPECT_EQ(s.viewMode, 2);
  EXPECT_EQ(EncodeTrackCombineSettingsFile(s), bytes);

  bytes[0] = 0x01;  // another version
  EXPECT_FALSE(DecodeTrackCombineSettingsFile(bytes, s));
  EXPECT_EQ(s, TrackCombineSettings{});
  bytes[0] = 0x00;
  bytes.pop_back();  // short
  EXPECT_FALSE(DecodeTrackCombineSettingsFile(bytes, s));
}

TEST(TrackCombineTest, TrackedStacksUseTheMotionKernels) {
  TrackCombineSettings s;
  struct Case {
    std::int32_t viewMode, kernel;
  };
  for (const Case& c : {Case{1, 104}, Case{0, 107}, Case{2, 109}}) {
    s.viewMode = c.viewMode;
    EXPECT_EQ(CombineKernel(s), c.kernel) << c.viewMode;
  }
  s.motion = 0;
  s.viewMode = 1;
  EXPECT_NE(CombineKernel(s), 104);  // zero motion is never the above-background stack
}

TEST(TrackCombineTest, StartMovesToTheReferenceTime) {
  const std::vector<FrameSlot> slots = {{nullptr, 1000.0, 30.0}, {nullptr, 1120.0, 30.0}};
  const TrackStart t{50, 60, {10.0, -20.0, 10.0, -20.0}};
  struct Case {
    std::int32_t reference, x, y;
  };
  // Mid-exposures 1015 and 1135: the middle is 60 s and the end 120 s after the first.
  for (const Case& c : {Case{0, 50, 60}, Case{1, 56, 57}, Case{2, 62, 54}}) {
    const FramePixel p = CombineStartPosition(t, slots, c.reference);
    EXPECT_EQ(p.x, c.x) << c.reference;
    EXPECT_EQ(p.y, c.y) << c.reference;
  }
  const FramePixel still = CombineStartPosition({50, 60, {0.0, 5.0, 0.0, 5.0}}, slots, 1);
  EXPECT_EQ(still.x, 50);
}

TEST(TrackCombineTest, BitmapMapsTheStackAroundTheCentre) {
  constexpr int kW = 64, kH = 48;
  std::vector<std::uint16_t> stack(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) stack[y * kW + x] = static_cast<std::uint16_t>(1000 + x + 10 * y);
  TrackCombineSettings s;
  s.zoom = 16;
  s.intensity = 130;  // cancels the display offset
  const double level = 1200, spread = 10;
  const auto out = RenderCombineBitmap(stack, kW, kH, 20, 30, s, level, spread);
  // Zoom 16: a 16 x 16 source window, left = (64 - 16) / 2 - 32 + 20 = 12, top = 22.
  const double sRange = std::pow(2.0 * (1.0 - 0.5), 7) * 4.0 * spread;
  const double lo = level - sRange, f = 255.0 / (2 * sRange);
  for (auto [i, j] :
       std::vector<std::pair<int, int>>{{0, 0}, {15, 0}, {16, 0}, {255, 255}, {100, 37}}) {
    const int sx = 12 + i / 16, sy = 22 + j / 16;
    const double v = std::clamp((stack[sy * kW + sx] - lo) * f, 0.0, 255.0);
    EXPECT_EQ(out[j * kCombineSide + i], static_cast<std::uint32_t>(v) * 0x010101u)
        << i << "," << j;
  }
  // Near the edge the close-up leaves the frame: black there.
  const auto edge = RenderCombineBitmap(stack, kW, kH, 2, 2, s, level, spread);
  EXPECT_EQ(edge[0], 0u);
  // Contrast 1000: the span closes to level - 1 .. level, a hard threshold at the level.
  s.contrast = 1000;
  s.zoom = 1;
  const auto hard = RenderCombineBitmap(stack, kW, kH, 32, 24, s, 1050, spread);
  // Output (128, 128) is source (32, 24), 1272: above; output (96, 104) is source (0, 0), 1000.
  EXPECT_EQ(hard[128 * kCombineSide + 128], 255u * 0x010101u);
  EXPECT_EQ(hard[104 * kCombineSide + 96], 0u);
}

}  // namespace
