#include <gtest/gtest.h>

#include "imagemodel/img_frame_test_set.h"

namespace {

// Frame k holds 1000 + 100 k everywhere; the master offset is 200 and the flat 0 at (1, 1).
struct CalibrationSet : FrameOnTestSet {
  CalibrationSet() : FrameOnTestSet(3, 8, 6, [](int k, int, int) { return 1000 + 100 * k; }) {
    frame.engine().SetBuffer(15, std::vector<std::uint16_t>(48, 200));
    std::vector<std::uint16_t> flat(48, 500);
    flat[8 + 1] = 0;
    frame.engine().SetBuffer(1000, flat);
  }
};

TEST(ImgFrameCalibration, OffsetFlatScaleAndPedestalOnTheChosenFrame) {
  struct Case {
    const char* name;
    bool keep;
    std::int32_t flatId;
    std::uint16_t atFlat, atZeroFlat;
  } cases[] = {
      // (1200 - 200) / 500 x 250 x 2 + 10; the zero flat pixel: 1000 x 2 + 10.
      {"with flat, copied", false, 1000, 1010, 2010},
      {"no flat, kept in the engine", true, kNoFlatBuffer, 2010, 2010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationSet s;
    FrameCalibration r;
    r.keepInEngine = c.keep;
    r.frameIndex = 2;
    r.scale = 2.0f;
    r.pedestal = 10.0f;
    r.flatLevel = 250.0;
    r.flatBufferId = c.flatId;
    ComputeBuffer* out = s.frame.CalibrateFrame(r);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(s.Out(out, 0, 0), c.atFlat);
    EXPECT_EQ(s.Out(out, 1, 1), c.atZeroFlat);
    EXPECT_EQ(s.set.device.Frame(2)[0], c.keep ? 1200 : c.atFlat);
    EXPECT_EQ(s.set.device.Frame(1)[0], 1100);
  }
}

TEST(ImgFrameCalibration, AResultKeptAfterOneCopiedLeavesEveryFrameAlone) {
  CalibrationSet s;
  FrameCalibration r;
  r.frameIndex = 1;
  r.flatBufferId = kNoFlatBuffer;
  ASSERT_NE(s.frame.CalibrateFrame(r), nullptr);
  EXPECT_EQ(s.set.device.Frame(1)[0], 900);
  r.keepInEngine = true;
  r.frameIndex = 2;
  ComputeBuffer* kept = s.frame.CalibrateFrame(r);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(s.Out(kept, 0, 0), 1000);
  EXPECT_EQ(s.set.device.Frame(1)[0], 900);
  EXPECT_EQ(s.set.device.Frame(2)[0], 1200);
}

TEST(ImgFrameCalibration, PassesDivideByTheSmoothedBackgroundAndIndexesAreChecked) {
  CalibrationSet s;
  FrameCalibration r;
  r.frameIndex = 1;
  r.window = 3;
  r.passes = 2;
  r.targetLevel = 5000;
  ComputeBuffer* out = s.frame.CalibrateFrame(r);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(s.Out(out, 3, 3), 5000);  // a level frame over its own background
  EXPECT_EQ(s.set.device.Frame(1)[3 * 8 + 3], 5000);
  r.frameIndex = 3;
  EXPECT_EQ(s.frame.CalibrateFrame(r), nullptr);
}

}  // namespace
