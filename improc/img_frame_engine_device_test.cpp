// The frame's compute-engine methods on the OpenCL device against the same set on the CPU. The
// motion arrays come from the stack shifts on both, and every stack output is an integer image
// that the device must give exactly. The resampling runs may differ by 1 count on at most 1
// pixel in 1000 (a single-precision device's division may move a truncated result).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "compute/opencl_test_support.h"
#include "compute/resample_test_case.h"
#include "imagemodel/img_frame_test_set.h"

namespace {

using u16 = std::uint16_t;
constexpr int kFrames = 7, kHeight = 80;

// Seeded noise with a few 0s, 1s and saturated pixels, and a bright spot moving about 3 px right
// and 1.4 px up per frame.
std::vector<u16> NoisyFrames(int w) {
  // The fixed seed gives the CPU and device sets the same pixels and makes a failure repeatable.
  std::mt19937 random(4321);
  std::vector<u16> pixels(std::size_t(kFrames) * w * kHeight);
  for (int k = 0; k < kFrames; ++k)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < w; ++x) {
        // Noise from 900 to 1599. Rolls 0 to 3 of 100 then turn about 4% of the pixels into 0 or
        // 1, and roll 4 saturates about 1%.
        u16 v = static_cast<u16>(900 + random() % 700);
        const unsigned roll = random() % 100;
        if (roll < 4) v = static_cast<u16>(roll % 2);
        if (roll == 4) v = 65535;
        // Written last so that noise never breaks the spot. The integer division makes its rise
        // uneven: frame 6 has it at (43, 50 - 42 / 5) = (43, 42).
        if (std::abs(x - (25 + 3 * k)) <= 1 && std::abs(y - (50 - 7 * k / 5)) <= 1) v = 9000;
        pixels[(std::size_t(k) * kHeight + y) * w + x] = v;
      }
  return pixels;
}

// At 10 s per frame, 10 / 3.3 is about 3 px right and 10 / 7.1 about 1.4 px up, which follows the
// spot.
const std::array<double, 4> kRates = {3.3, -7.1, 3.6, -6.9};  // seconds per pixel

// Runs each stack kernel under each variant on two sets with equal pixels, one on the CPU and one
// on the device, and demands identical outputs.
void CompareStacks(DeviceTestContext& ctx, int w) {
  const std::vector<u16> pixels = NoisyFrames(w);
  const auto pixel = [&](int k, int x, int y) {
    return pixels[(std::size_t(k) * kHeight + y) * w + x];
  };
  FrameOnTestSet cpu(kFrames, w, kHeight, pixel);
  FrameOnTestSet gpu(kFrames, w, kHeight, pixel, &ctx.owner());
  // Without this the second set could fall back to the CPU and the comparison would prove nothing.
  ASSERT_TRUE(gpu.set.OnDevice());
  for (FrameOnTestSet* s : {&cpu, &gpu}) {
    // Kernel 104 copies these two levels from its frame, so both frames must hold the same ones.
    s->frame.thresholdLevel = 1500;
    s->frame.detectionThreshold = 3;
  }
  // Leaves out frame 5 of the seven.
  std::vector<std::int32_t> mask(kFrames, 1);
  mask[5] = 0;
  struct Variant {
    const char* name;
    std::vector<std::int32_t> flags;
    StackMarker marker;
  };
  // The corner marker reaches past the right and top edges: at width 96 its square is clipped to
  // columns 89 to 95 and rows 0 to 6.
  const std::vector<Variant> variants = {{"all frames", {}, {}},
                                         {"masked, marker", mask, {40, 40, 6}},
                                         {"marker at the corner", {}, {w - 2, 1, 5}}};
  const std::vector<std::int32_t> ids = {102, 103, 104, 106, 107, 108, 109,
                                         110, 111, 143, 144, 145, 146};
  for (const Variant& v : variants) {
    for (std::int32_t id : ids) {
      SCOPED_TRACE(testing::Message() << v.name << ", kernel " << id << ", width " << w);
      // Both results go to buffer 40, which the next kernel reuses, so they must be compared
      // before the loop goes on.
      ComputeBuffer* a = cpu.frame.StackOnDevice(id, v.flags, kRates, v.marker, 40);
      ComputeBuffer* b = gpu.frame.StackOnDevice(id, v.flags, kRates, v.marker, 40);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(gpu.frame.engine().ErrorCode(), 0);
      EXPECT_TRUE(std::equal(a->Pixels().begin(), a->Pixels().end(), b->Pixels().begin()));
      // Two blank images would also be equal, so the variant without mask or marker must show some
      // signal.
      if (v.flags.empty() && !v.marker.Set()) {
        EXPECT_GT(*std::max_element(b->Pixels().begin(), b->Pixels().end()), 0);
      }
    }
  }
  const auto median = cpu.frame.GetMedianStack(), spread = cpu.frame.GetSpreadStack();
  EXPECT_TRUE(std::equal(median.begin(), median.end(), gpu.frame.GetMedianStack().begin()));
  EXPECT_TRUE(std::equal(spread.begin(), spread.end(), gpu.frame.GetSpreadStack().begin()));
}

// Allows single-count differences on a thousandth of the pixels, rounded down: 7 of the 7680 at 96
// x 80. More than half of the expected pixels must be nonzero, so a blank result cannot pass.
void ExpectClose(const ComputeBuffer& expected, const ComputeBuffer& actual) {
  int worst = 0, differing = 0, nonZero = 0;
  for (std::size_t i = 0; i < expected.PixelCount(); ++i) {
    const int d = std::abs(int{expected.Pixels()[i]} - int{actual.Pixels()[i]});
    worst = std::max(worst, d);
    differing += d != 0;
    nonZero += expected.Pixels()[i] != 0;
  }
  EXPECT_LE(worst, 1);
  EXPECT_LE(differing, static_cast<int>(expected.PixelCount()) / 1000);
  EXPECT_GT(nonZero, static_cast<int>(expected.PixelCount()) / 2);
}

// One resampling run of each kind on frame 0 of the set (all frames for drizzle): registration
// with Lanczos 3 and correction grids, Lanczos 4 through coordinate grids, median drizzle.
std::vector<std::unique_ptr<ComputeBuffer>> Resample(FrameOnTestSet& s, int w) {
  std::vector<std::unique_ptr<ComputeBuffer>> outputs;
  // The buffers are held by unique_ptr, so the raw pointers handed to the requests stay valid when
  // the vector grows.
  auto output = [&](int width, int height) {
    outputs.push_back(std::make_unique<ComputeBuffer>(width, height, std::span<const u16>()));
    return outputs.back().get();
  };
  // Frame 0 itself serves as input for the first two runs, under engine buffer 24; both write to
  // buffers of their own.
  ComputeBuffer* in = s.frame.engine().BorrowBuffer(24, s.set.device.Frame(0));
  // This case is never run; it supplies the Lanczos 3 table and the grid dimensions. The op must
  // be set before PrepareTable, as it selects the table.
  ResampleCase lanczos;
  lanczos.op = 19;
  lanczos.PrepareTable();
  lanczos.w = w, lanczos.h = kHeight;
  lanczos.IdentityGrids(8, 1, 0.0f);
  // The identity coordinates are overwritten because registration takes its grids as corrections
  // to add, not as positions.
  for (float& g : lanczos.gridX) g = 0.3f;  // correction: a third of a pixel
  for (float& g : lanczos.gridY) g = -0.6f;

  RegistrationRequest reg;
  reg.interpolation = kAlignLanczos3;
  reg.input = in, reg.output = output(w, kHeight), reg.width = w, reg.height = kHeight;
  reg.shiftX = 2.25, reg.shiftY = -1.5, reg.angle = 0.02;
  reg.gridX = lanczos.gridX, reg.gridY = lanczos.gridY, reg.gridWidth = lanczos.gridColumns;
  reg.gridHeight = lanczos.gridRows, reg.gridStep = lanczos.gridStep;
  reg.lanczosTable = lanczos.table, reg.ringing = 0.3f;
  // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(s.frame.AlignRegOnDevice(reg));

  ResampleCase wcs;
  wcs.op = 30, wcs.w = w, wcs.h = kHeight;
  wcs.PrepareTable();
  wcs.IdentityGrids(8, 1, 1.4f);
  WcsResampleRequest r;
  r.input = in, r.output = output(w, kHeight), r.width = w, r.height = kHeight;
  r.gridX = wcs.gridX, r.gridY = wcs.gridY, r.gridWidth = wcs.gridColumns;
  r.gridHeight = wcs.gridRows, r.gridStep = wcs.gridStep, r.lanczosTable = wcs.table;
  r.shift = true, r.ringing = 0.3f, r.op = 30;
  EXPECT_TRUE(s.frame.AlignWcsOnDevice(r));

  ResampleCase dz;
  dz.w = w, dz.h = kHeight, dz.scale = 2;
  dz.IdentityGrids(8, kFrames, 0.3f);
  // Frames 1 and 4 are flipped and frame 3 is left out. The request refers to these vectors, so
  // they must live until the run is over.
  const std::vector<std::int32_t> flip = {0, 1, 0, 0, 1, 0, 0}, use = {1, 1, 1, 0, 1, 1, 1};
  DrizzleRequest d;
  // Scale 2 needs an output of exactly 2w x 2h, otherwise the request is refused.
  d.output = output(2 * w, 2 * kHeight), d.width = w, d.height = kHeight, d.scale = 2;
  d.method = 1, d.drop = 0.9f, d.gridsX = dz.gridX, d.gridsY = dz.gridY;
  d.gridWidth = dz.gridColumns, d.gridHeight = dz.gridRows, d.gridStep = dz.gridStep;
  d.flip = flip, d.use = use;
  EXPECT_TRUE(s.frame.DrizzleOnDevice(d));
  return outputs;
}

}  // namespace

TEST(ImgFrameEngineDeviceTest, ResamplingRunsGiveTheCpuResults) {
  DeviceTestContext ctx;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  for (int w : {96, 64}) {
    SCOPED_TRACE(w);
    const std::vector<u16> pixels = NoisyFrames(w);
    const auto pixel = [&](int k, int x, int y) {
      return pixels[(std::size_t(k) * kHeight + y) * w + x];
    };
    FrameOnTestSet cpu(kFrames, w, kHeight, pixel);
    FrameOnTestSet gpu(kFrames, w, kHeight, pixel, &ctx.owner());
    ASSERT_TRUE(gpu.set.OnDevice());
    const auto expected = Resample(cpu, w);
    const auto actual = Resample(gpu, w);
    // Index 0 is the registration, 1 the coordinate-grid resampling and 2 the drizzle, in the
    // order Resample made the outputs.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectClose(*expected[i], *actual[i]);
    }
  }
}

TEST(ImgFrameEngineDeviceTest, StackPathsGiveTheCpuResults) {
  DeviceTestContext ctx;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  CompareStacks(ctx, 96);
}

TEST(ImgFrameEngineDeviceTest, StackPathsGiveTheCpuResultsWhenTheRangeIsRoundedUp) {
  DeviceTestContext ctx;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  CompareStacks(ctx, 64);
}
