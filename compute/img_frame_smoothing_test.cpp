// The frame smoothing of the calibration and of the Calibration Kernel preview against a plain
// sort of every window.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "imagemodel/img_frame_test_set.h"

namespace {

constexpr int kW = 13, kH = 9;
using Pixels = std::vector<std::uint16_t>;

std::uint16_t Noise(int k, int x, int y) {
  std::mt19937 g(static_cast<unsigned>(k * 1000 + y * kW + x));
  return static_cast<std::uint16_t>(500 + g() % 2500);
}

Pixels Frame(int k) {
  Pixels p(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p[y * kW + x] = Noise(k, x, y);
  return p;
}

// One pass: the rank-th smallest of the window across and of the window down, averaged; the
// border of window / 2 keeps its input.
Pixels Pass(const Pixels& in, const Pixels& numerator, int window, int rank, bool divide,
            double target) {
  Pixels out = in;
  const int half = window / 2;
  for (int y = half; y < kH - half; ++y)
    for (int x = half; x < kW - half; ++x) {
      Pixels across, down;
      for (int i = 0; i < window; ++i) {
        across.push_back(in[y * kW + x - half + i]);
        down.push_back(in[(y - half + i) * kW + x]);
      }
      std::sort(across.begin(), across.end());
      std::sort(down.begin(), down.end());
      const double mean = (across[rank] + down[rank]) / 2.0;
      if (!divide) {
        out[y * kW + x] = static_cast<std::uint16_t>(mean);
        continue;
      }
      const double v = numerator[y * kW + x] / mean * target;
      out[y * kW + x] = static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
    }
  return out;
}

Pixels Reference(const Pixels& frame, const FrameCalibration& r) {
  const int rank = static_cast<int>(r.percent / 100.0 * r.window);
  Pixels estimate = frame;
  for (int pass = 0; pass < r.passes; ++pass) {
    const bool divide = pass == r.passes - 1 && r.lastPassMode == 1;
    estimate = Pass(estimate, frame, r.window, rank, divide, r.targetLevel);
  }
  return estimate;
}

TEST(ImgFrameSmoothing, PassesMatchAPlainSortOfEachWindowUpToTheEdges) {
  struct Case {
    int window, passes, percent, lastPassMode;
  } cases[] = {
      {3, 0, 33, 1}, {3, 1, 33, 0}, {3, 1, 50, 1}, {5, 2, 33, 1},
      {5, 3, 80, 0}, {4, 2, 25, 1}, {9, 1, 33, 1},  // window 9 leaves a single middle row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window << " passes " << c.passes
                                    << " percent " << c.percent << " mode " << c.lastPassMode);
    FrameOnTestSet s(3, kW, kH, Noise);
    FrameCalibration r;
    r.keepInEngine = true;
    r.frameIndex = 1;
    r.window = c.window;
    r.passes = c.passes;
    r.percent = c.percent;
    r.lastPassMode = c.lastPassMode;
    r.targetLevel = 1000.0;
    ComputeBuffer* out = s.frame.CalibrateFrame(r);
    ASSERT_NE(out, nullptr);
    const auto got = out->Pixels();
    EXPECT_EQ(Pixels(got.begin(), got.end()), Reference(Frame(1), r));
    // A kept result is a preview: no frame of the set changes.
    for (int k = 0; k < 3; ++k) {
      const auto frame = s.set.device.Frame(k);
      EXPECT_EQ(Pixels(frame.begin(), frame.end()), Frame(k)) << k;
    }
  }
}

TEST(ImgFrameSmoothing, AResultNotKeptReplacesOnlyItsFrame) {
  FrameOnTestSet s(3, kW, kH, Noise);
  FrameCalibration r;
  r.frameIndex = 2;
  r.window = 3;
  r.passes = 2;
  r.targetLevel = 1000.0;
  ASSERT_NE(s.frame.CalibrateFrame(r), nullptr);
  const auto frame = s.set.device.Frame(2);
  EXPECT_EQ(Pixels(frame.begin(), frame.end()), Reference(Frame(2), r));
  const auto other = s.set.device.Frame(1);
  EXPECT_EQ(Pixels(other.begin(), other.end()), Frame(1));
}

}  // namespace
