#include "astrometry/standard_star_extractor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "imagemodel/img_frame.h"
#include "shell/runs/solve_input_test_frames.h"

namespace {

using varnu::test::InMemoryFrame;
using varnu::test::StarField;
using varnu::test::StarGrid;
using varnu::test::TestFrame;
using varnu::test::TestStar;

std::int32_t MapAt(const std::vector<std::int32_t>& map, int width, int x, int y) {
  return map[static_cast<std::size_t>(y) * width + x];
}

TEST(StandardStarExtractor, PeakSumMapKeepsTwentyPixelsFromEveryEdge) {
  const int w = 100, h = 90;
  const struct {
    int x, y;
    bool kept;
  } cases[] = {{19, 45, false}, {20, 45, true}, {79, 45, true}, {80, 45, false},
               {50, 19, false}, {50, 20, true}, {50, 69, true}, {50, 70, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SCOPED_TRACE(c.y);
    const TestFrame field = StarField(w, h, {{double(c.x), double(c.y), 5000}}, 1, 1.2, 100, 0);
    const auto map = BuildPeakSumMap(field.view(), 101, 100);
    std::int32_t total = 0, peak = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (MapAt(map, w, x, y) != 0) ++total, peak = MapAt(map, w, x, y);
    EXPECT_EQ(total, c.kept ? 1 : 0);
    if (!c.kept) continue;
    EXPECT_GT(MapAt(map, w, c.x, c.y), 0);
    // The 9 x 9 sum of a Gaussian of sigma 1.2 is nearly all of its volume 2 pi sigma^2 A.
    EXPECT_NEAR(peak, 2 * M_PI * 1.2 * 1.2 * 5000, 300);
  }
}

TEST(StandardStarExtractor, PeakSumMapTruncatesEachStepAndNeedsAPlateauCentre) {
  // A flat top of two pixels in a column: the plateau's middle row is the upper one.
  TestFrame field(60, 60, [](int x, int y) {
    if (x == 30 && (y == 30 || y == 31)) return 500;
    return 100;
  });
  auto map = BuildPeakSumMap(field.view(), 101, 99.5);
  EXPECT_GT(MapAt(map, 60, 30, 30), 0);
  EXPECT_EQ(MapAt(map, 60, 30, 31), 0);
  // 79 pixels of 0.5 above the background, each truncated away, then two of 400.5.
  EXPECT_EQ(MapAt(map, 60, 30, 30), 800);
  // A single pixel below the threshold marks nothing.
  map = BuildPeakSumMap(field.view(), 501, 99.5);
  for (std::int32_t v : map) ASSERT_EQ(v, 0);
}

TEST(StandardStarExtractor, BrightestFirstInFramePixelsAtEveryFactor) {
  const std::vector<TestStar> stars = {{70, 60, 4000}, {150, 110, 12000}, {220, 80, 8000}};
  const TestFrame field = StarField(300, 200, stars, 5, 1.6, 1000, 3);
  for (int factor : {1, 2, 3}) {
    SCOPED_TRACE(factor);
    auto image = InMemoryFrame(field);
    std::vector<StarMeasurement> out(1);  // the caller's own entry stays first
    ASSERT_TRUE(ExtractStarsStandard(*image.frame, out, factor, SkyBackgroundSettings{}));
    // Noise peaks come out too, all far fainter than the stars.
    ASSERT_GE(out.size(), 4u);
    if (out.size() > 4) {
      EXPECT_LT(out[4].sum, out[3].sum / 4);
    }
    const int order[] = {1, 2, 0};
    for (int k = 0; k < 3; ++k) {
      const TestStar& s = stars[static_cast<std::size_t>(order[k])];
      EXPECT_NEAR(out[k + 1].x, s.x + 0.5, factor == 1 ? 0.3 : 1.0);
      EXPECT_NEAR(out[k + 1].y, s.y + 0.5, factor == 1 ? 0.3 : 1.0);
      EXPECT_NEAR(out[k + 1].sky, 1000, 3);
      EXPECT_NEAR(out[k + 1].sum, 2 * M_PI * 1.6 * 1.6 * s.amplitude, 0.05 * s.amplitude * 16);
    }
  }
}

TEST(StandardStarExtractor, SaturatedFlatTopIsDroppedAndTheListIsCapped) {
  // Bright enough to stay above the sampled threshold when samples hit the saturated disc.
  TestFrame field = StarField(400, 300, {{140, 60, 30000}}, 2, 1.5, 1000, 0);
  for (int y = 55; y <= 65; ++y)
    for (int x = 55; x <= 65; ++x)
      if ((x - 60) * (x - 60) + (y - 60) * (y - 60) <= 16) field.at(x, y) = 65535;
  auto image = InMemoryFrame(field);
  std::vector<StarMeasurement> out;
  ASSERT_TRUE(ExtractStarsStandard(*image.frame, out, 1, SkyBackgroundSettings{}));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].x, 140.5, 0.3);

  // 12000 stars: candidates stop at 10000, the list at 9001.
  const TestFrame crowded =
      StarField(120 * 26 + 40, 100 * 26 + 40, StarGrid(120, 100, 30, 26, 3000), 4, 1.2, 1000, 0);
  auto many = InMemoryFrame(crowded);
  out.clear();
  ASSERT_TRUE(ExtractStarsStandard(*many.frame, out, 1, SkyBackgroundSettings{}));
  EXPECT_EQ(out.size(), 9001u);
}

TEST(StandardStarExtractor, RebinSmoothsAndAveragesOnADeviceOfItsOwn) {
  TestFrame field(11, 7, [](int x, int) { return x < 6 ? 1000 : 65535; });
  auto image = InMemoryFrame(field);
  EXPECT_FALSE(RebinFrame(*image.frame, 1));
  auto binned = RebinFrame(*image.frame, 2);
  ASSERT_TRUE(binned);
  const ImgFrame& frame = *binned->frame;
  EXPECT_EQ(frame.width(), 6);
  EXPECT_EQ(frame.height(), 4);
  EXPECT_TRUE(binned->device->CpuMode());
  EXPECT_EQ(binned->device->FrameCount(), 1);
  ASSERT_EQ(frame.frameSlots().size(), 1u);
  EXPECT_EQ(frame.frameSlots()[0].pixels, frame.pixels().data());
  EXPECT_EQ(frame.obsTime(), 0.0);
  const PixelFrame view{frame.pixels(), 6, 4};
  // Smoothing spreads the step; the sides keep their levels' order.
  EXPECT_LT(view.At(0, 1), view.At(5, 1));
  EXPECT_GT(view.At(0, 1), 900);
  EXPECT_GT(view.At(5, 1), 20000);

  // Far from the edges, where the smoothing sees no border, a flat level stays.
  const TestFrame flat(60, 60, [](int, int) { return 1234; });
  auto flatImage = InMemoryFrame(flat);
  auto flatBinned = RebinFrame(*flatImage.frame, 3);
  ASSERT_TRUE(flatBinned);
  ASSERT_EQ(flatBinned->frame->width(), 20);
  const PixelFrame flatView{flatBinned->frame->pixels(), 20, 20};
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) EXPECT_NEAR(flatView.At(x, y), 1234, 1);
}

}  // namespace
