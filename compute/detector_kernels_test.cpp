#include "compute/detector_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "compute/calibration_detector_test_runs.h"
#include "compute/test_image_set.h"

namespace {

using u16 = std::uint16_t;
using Pixel = std::function<u16(int x, int y)>;

constexpr u16 kUntouched = 7;

// One frame from pixel with the detector output pre-filled, so untouched pixels show.
struct DetectorImage {
  DetectorImage(int w, int h, const Pixel& pixel)
      : set(2, w, h, [pixel](int, int x, int y) { return pixel(x, y); }) {}

  std::vector<u16> RunStar(int op, float background, int mode, int level = 0) {
    set.engine.SetBuffer(2, std::vector<u16>(set.device.FramePixels(), kUntouched));
    ComputeEngine& e = set.engine;
    e.SetOpId(op);
    e.AddBufferArg(e.SetBuffer(24, caltest::FrameCopy(set, 0)));
    e.AddBufferArg(e.GetBuffer(2, false));
    if (op != 36) e.AddFloatArg(background);
    e.AddIntArg(set.device.Width());
    e.AddIntArg(set.device.Height());
    if (op == 15) e.AddShortArg(static_cast<u16>(mode));
    if (op == 36) e.AddIntArg(65535), e.AddIntArg(level);
    e.Run();
    e.ClearArgs();
    return set.Copy(2);
  }

  std::vector<u16> RunAbv(u16 threshold, u16 count) {
    set.engine.SetBuffer(7, caltest::FrameCopy(set, 0));
    set.engine.SetBuffer(6, std::vector<u16>(set.device.FramePixels(), count));
    set.engine.SetBuffer(20, std::vector<u16>(set.device.FramePixels(), kUntouched));
    set.engine.Params().countThreshold = threshold;
    set.engine.RunDetectorAbv();
    return set.Copy(20);
  }

  // The written pixels as (x, y, value).
  std::vector<std::tuple<int, int, u16>> Written(const std::vector<u16>& out) const {
    std::vector<std::tuple<int, int, u16>> found;
    const int w = set.device.Width();
    for (int i = 0; i < static_cast<int>(out.size()); ++i)
      if (out[i] != kUntouched) found.emplace_back(i % w, i / w, out[i]);
    return found;
  }

  TestImageSet set;
};

using Found = std::vector<std::tuple<int, int, u16>>;

}  // namespace

TEST(DetectorKernelsTest, StarExtractorModeOneMarksEveryPixelAwayFromTheEdges) {
  for (auto [v, b, expected] : {std::tuple{1000, 100.5f, 9 * 899}, {30000, 0.0f, 65535}}) {
    DetectorImage image(64, 48, [v](int, int) { return static_cast<u16>(v); });
    const std::vector<u16> out = image.RunStar(15, b, 1);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool inner = x >= 20 && x <= 43 && y >= 20 && y <= 27;
        ASSERT_EQ(out[y * 64 + x], inner ? expected : kUntouched) << x << "," << y;
      }
  }
}

TEST(DetectorKernelsTest, EqualAdjacentMaximaAreBothReported) {
  // Two peaks of 5000 at (30, 30) and (31, 30), falling by 100 per pixel (chessboard distance).
  auto pixel = [](int x, int y) {
    const int d = std::max(std::min(std::abs(x - 30), std::abs(x - 31)), std::abs(y - 30));
    return static_cast<u16>(std::max(5000 - 100 * d, 1000));
  };
  // 3 x 3 sums around either peak: 5000, 5000 and seven of 4900.
  const int raw = 2 * 5000 + 7 * 4900, excess = raw - 9 * 1000;
  const int saturatedLog = static_cast<int>(10000.0f * std::log10(static_cast<float>([&] {
                                              int s = 0;
                                              for (int y = 26; y <= 34; ++y)
                                                for (int x = 26; x <= 34; ++x)
                                                  s += pixel(x, y) - 1000;
                                              return s;
                                            }())));
  struct Case {
    const char* name;
    int op, mode;
    Found expected;
  };
  const std::vector<Case> cases = {
      {"star extractor mode 0", 15, 0, {{30, 30, excess}, {31, 30, excess}}},
      {"star extractor mode 1", 15, 1, {{30, 30, excess}, {31, 30, excess}}},
      {"star extractor mode 2", 15, 2, {{30, 30, excess}, {31, 30, excess}}},
      {"align extractor", 16, 0, {{30, 30, excess}, {31, 30, excess}}},
      {"saturated: the plateau's middle only", 36, 0, {{30, 30, saturatedLog}}},
      {"above background", 14, 0, {{30, 30, raw}, {31, 30, raw}}},
  };
  for (const Case& c : cases) {
    DetectorImage image(64, 60, pixel);
    const std::vector<u16> out =
        c.op == 14 ? image.RunAbv(1000, 1) : image.RunStar(c.op, 1000.0f, c.mode, 1000);
    EXPECT_EQ(image.Written(out), c.expected) << c.name;
  }
}

TEST(DetectorKernelsTest, StarExtractorShapeTestRejectsASinglePixelSpike) {
  auto spike = [](int x, int y) -> u16 {
    if (x == 30 && y == 30) return 9000;
    return std::abs(x - 30) <= 1 && std::abs(y - 30) <= 1 ? 1500 : 1000;
  };
  const int sum = 8000 + 8 * 500;
  for (auto [mode, expected] : {std::pair{0, Found{}}, {2, Found{{30, 30, sum}}}}) {
    DetectorImage image(64, 60, spike);
    EXPECT_EQ(image.Written(image.RunStar(15, 1000.0f, mode)), expected) << "mode " << mode;
  }
}

TEST(DetectorKernelsTest, AboveBackgroundDetector) {
  // A 3 x 3 block of 10000 on 1000.
  auto block = [](int x, int y) -> u16 {
    return std::abs(x - 30) <= 1 && std::abs(y - 30) <= 1 ? 10000 : 1000;
  };
  struct Case {
    const char* name;
    u16 threshold, count;
    Found expected;
  };
  // Two frames: the count map must hold at least 1 at the centre.
  const std::vector<Case> cases = {
      {"nine values of 10000 saturate", 2000, 1, {{30, 30, 65535}}},
      {"count map below half the frames", 2000, 0, {}},
      {"centre below the threshold", 10001, 1, {}},
  };
  for (const Case& c : cases) {
    DetectorImage image(64, 60, block);
    EXPECT_EQ(image.Written(image.RunAbv(c.threshold, c.count)), c.expected) << c.name;
  }
}

TEST(DetectorKernelsTest, SaturatedDetectorMarksThePlateauCentre) {
  // A plateau of 30000 three columns wide and five rows tall at (32, 30) on 1000.
  auto plateau = [](int x, int y) -> u16 {
    return std::abs(x - 32) <= 1 && std::abs(y - 30) <= 2 ? 30000 : 1000;
  };
  DetectorImage image(64, 60, plateau);
  const int s = 15 * 29000;
  const Found expected = {{32, 30, static_cast<u16>(10000.0f * std::log10(static_cast<float>(s)))}};
  EXPECT_EQ(image.Written(image.RunStar(36, 0, 0, 1000)), expected);
}

TEST(DetectorKernelsTest, SaturatedDetectorWritesZeroBelowASumOfTwo) {
  auto faint = [](int x, int y) -> u16 { return x == 30 && y == 30 ? 101 : 100; };
  DetectorImage image(64, 60, faint);
  EXPECT_EQ(image.Written(image.RunStar(36, 0, 0, 100)), (Found{{30, 30, 0}}));
}

TEST(DetectorKernelsTest, StarExtractorCentreYieldsToABrighterPixelOfItsColumnOrBlock) {
  // Rows 9 above and 7 below the centre are in its column test, its 11 x 11 block beside.
  struct Case {
    int dx, dy;
    bool marked;
  };
  const Case cases[] = {{0, -10, true}, {0, -9, false}, {0, -6, false},  {0, 7, false},
                        {0, 8, true},   {5, 5, false},  {-5, -5, false}, {6, 0, true},
                        {5, 6, true},   {-6, -3, true}};
  for (const Case c : cases) {
    auto pixel = [c](int x, int y) -> u16 {
      if (x == 32 + c.dx && y == 40 + c.dy) return 6000;
      if (x == 32 && y == 40) return 5000;
      return std::abs(x - 32) <= 1 && std::abs(y - 40) <= 1 ? 1500 : 1000;
    };
    DetectorImage image(64, 80, pixel);
    const std::vector<u16> out = image.RunStar(15, 1000.0f, 1);
    EXPECT_EQ(out[40 * 64 + 32] != kUntouched, c.marked)
        << "brighter pixel at " << c.dx << "," << c.dy;
  }
}
