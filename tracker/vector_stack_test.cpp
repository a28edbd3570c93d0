#include "tracker/vector_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "compute/count_limits.h"
#include "compute/device_memory.h"
#include "compute/kernel_cache.h"
#include "compute/opencl_test_support.h"
#include "compute/test_image_set.h"
#include "tests/test_support.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

constexpr int kFrames = 11, kWidth = 61, kHeight = 47;

// Noise near 1000, pixels of 0, 1 and 2 here and there, two column pieces that are 0 in every
// frame (their median is 0, on the upper and lower rows only) and a bright 3x3 spot moving with
// the motion below.
u16 NoisyPixel(std::mt19937& random, int k, int x, int y) {
  if ((x == 17 && y < 15) || (x == 40 && y > 30)) return 0;
  const int dx = x - 20 - 2 * k, dy = y - 20 - k;
  if (dx == 0 && dy == 0) return 9000;
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return 7000;
  const std::uint32_t r = random();
  if (r % 97 == 0) return static_cast<u16>(r % 3);
  if (r % 89 == 0) return 65535;
  return static_cast<u16>(700 + r % 600);
}

// The noise of NoisyPixel under a grid of spots 12 columns and 9 rows apart, of five
// brightnesses, moving as its spot does: many detections, each with others 9 rows away.
u16 SpotGridPixel(std::mt19937& random, int k, int x, int y) {
  const u16 noise = NoisyPixel(random, k, x, y);
  const int gx = x - 2 * k - 14, gy = y - k - 14;
  if (gx < 0 || gy < 0) return noise;
  const int dx = (gx + 6) % 12 - 6, dy = (gy + 4) % 9 - 4, spot = gx / 12 + 2 * (gy / 9);
  const int excess = 2000 + 400 * (spot % 5);
  if (dx == 0 && dy == 0) return static_cast<u16>(1000 + excess);
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return static_cast<u16>(1000 + excess * 3 / 4);
  return noise;
}

// Fractional drift along the spot; frame 3 excluded, frame 9 far outside the image.
void FillMotion(MotionArrays& m) {
  for (int k = 0; k < static_cast<int>(m.x0.size()); ++k) {
    m.x0[k] = 2 * k - 10, m.x1[k] = m.x0[k] + 1, m.wx0[k] = 0.7f, m.wx1[k] = 0.3f;
    m.y0[k] = k - 5, m.y1[k] = m.y0[k] + 1, m.wy0[k] = 0.55f, m.wy1[k] = 0.45f;
  }
  m.Exclude(3);
  m.x0[9] = m.x1[9] = 80;
}

struct Stacks {
  std::vector<u16> counts, abv;
};

// The rules written out pixel by pixel.
Stacks PlainStacks(const ComputeDevice& d, const MotionArrays& m, std::span<const u16> median,
                   std::span<const u16> spread, std::span<const i32> mask, u16 threshold) {
  const int w = d.Width(), h = d.Height(), f = d.FrameCount();
  const auto frame = [&](int k, int x, int y) -> i32 {
    return d.Frames()[(static_cast<std::size_t>(k) * h + y) * w + x];
  };
  const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
  const auto inner = [&](int a, int b) { return a >= 2 && a <= w - 3 && b >= 2 && b <= h - 3; };
  Stacks s{std::vector<u16>(at(0, h)), std::vector<u16>(at(0, h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int counter = 0;
      for (int k = 0; k < f; ++k) {
        const int a = x + m.x0[k], b = y + m.y0[k];
        if (!inner(a, b)) continue;
        const i32 g = median[at(a, b)];
        if (g == 0) {
          counter = std::max(counter - 1, 0);
          continue;
        }
        const float z =
            static_cast<float>(frame(k, a, b) - g) / static_cast<float>(spread[at(a, b)]) * 100.0f;
        if (!(static_cast<float>(threshold) > z)) ++counter;
      }
      s.counts[at(x, y)] = static_cast<u16>(std::min(counter, 65535));
    }
  for (int y = 11; y < h - 11; ++y)
    for (int x = 11; x < w - 11; ++x) {
      bool region = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) region |= s.counts[at(x + dx, y + dy)] >= f / 2;
      if (!region) continue;
      std::vector<u16> values;
      for (int k = 0; k < f; ++k) {
        const int a = x + m.x0[k], b = y + m.y0[k], a1 = x + m.x1[k], b1 = y + m.y1[k];
        if (mask[k] == 0 || !inner(a, b) || frame(k, a, b) <= 1) continue;
        const auto q = [&](int c, int r) {
          return static_cast<float>(frame(k, c, r) - median[at(c, r)]) /
                 static_cast<float>(spread[at(c, r)]);
        };
        const float v = 100.0f * (m.wx1[k] * m.wy0[k] * q(a1, b) + m.wx0[k] * m.wy0[k] * q(a, b) +
                                  m.wx0[k] * m.wy1[k] * q(a, b1) + m.wx1[k] * m.wy1[k] * q(a1, b1));
        values.push_back(!(v > 0.0f) ? 0 : v >= 65535.0f ? 65535 : static_cast<u16>(v));
      }
      std::sort(values.begin(), values.end());
      s.abv[at(x, y)] = values.empty() ? 0 : values[values.size() / 2];
    }
  return s;
}

struct RandomSet {
  explicit RandomSet(int threads, int height = kHeight, bool spotGrid = false,
                     const ComputeChoicePort* owner = nullptr)
      : random(2024),
        set(
            kFrames, kWidth, height,
            [this, spotGrid](int k, int x, int y) {
              return spotGrid ? SpotGridPixel(random, k, x, y) : NoisyPixel(random, k, x, y);
            },
            threads, owner) {
    set.engine.SetMotionFiller([](const MotionRequest&, MotionArrays& m) { FillMotion(m); });
    mask.assign(kFrames, 1);
    mask[6] = 0;
    set.engine.SetFrameMask(mask);
    set.engine.PrepareMotion();
  }
  std::mt19937 random;
  TestImageSet set;
  std::vector<i32> mask;
};

std::vector<u16> Copy(ComputeEngine& e, int id) {
  const auto p = e.GetBuffer(id, false)->Pixels();
  return {p.begin(), p.end()};
}

TEST(VectorStackTest, BuffersEqualThePlainRulesAndTheEngineOps) {
  for (const int threads : {1, 3, 8}) {
    RandomSet fast(threads), plain(threads);
    ASSERT_TRUE(fast.set.initialised && plain.set.initialised);
    VectorStack stack(fast.set.engine);
    // One object over several motions and thresholds: the table follows the threshold.
    for (const u16 minThreshold : {40, 0, 300, 40, 65535}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, minimum threshold " << minThreshold);
      const auto detector = stack.Run(minThreshold);
      ASSERT_FALSE(detector.empty());
      ComputeEngine& e = fast.set.engine;
      const Stacks want = PlainStacks(fast.set.device, *e.Motion(), Copy(e, 3), Copy(e, 14),
                                      fast.mask, VectorCountThreshold(minThreshold));
      EXPECT_EQ(Copy(e, 6), want.counts);
      EXPECT_EQ(Copy(e, 7), want.abv);
      // The engine's own ops, one after the other.
      ComputeEngine& p = plain.set.engine;
      p.Params().regionMode = 1;
      p.Params().countThreshold = VectorCountThreshold(minThreshold);
      p.RunStackCountSpread();
      p.Params().flag = 0;
      p.RunStackMedianAbvSpread(7, false, false);
      ASSERT_NE(p.GetClearedBuffer(kDetectorImageId), nullptr);
      p.RunDetectorAbv();
      EXPECT_EQ(Copy(e, 6), Copy(p, 6));
      EXPECT_EQ(Copy(e, 7), Copy(p, 7));
      EXPECT_EQ(std::vector<u16>(detector.begin(), detector.end()), Copy(p, kDetectorImageId));
    }
  }
}

// Motion j of a batch: 0 the fixture's drift along the spot, the others turned and stretched
// drifts with frame 3 excluded.
void FillBatchMotion(int j, MotionArrays& m) {
  FillMotion(m);
  if (j == 0) return;
  for (int k = 0; k < static_cast<int>(m.x0.size()); ++k) {
    m.x0[k] = (j % 2 ? -1 : 1) * (k * (j + 1)) / 2 - 3, m.x1[k] = m.x0[k] + 1;
    m.y0[k] = (k - 5) * (j - 1) / 2, m.y1[k] = m.y0[k] + (j == 2 ? 0 : 1);
    m.wx1[k] = 0.125f * ((k + j) % 8), m.wx0[k] = 1.0f - m.wx1[k];
  }
  m.Exclude(3);
}

// A batch gives each motion the detector image its own run gives, whatever the threads, and
// keeps the engine's buffers out of it.
TEST(VectorStackTest, BatchEqualsTheMotionsOneByOne) {
  constexpr int kMotions = 4;
  std::ptrdiff_t hits = 0;
  for (const int threads : {1, 3, 8}) {
    RandomSet batched(threads), single(threads);
    VectorStack stack(batched.set.engine), one(single.set.engine);
    ASSERT_EQ(stack.BatchSize(), 4);
    std::vector<MotionArrays> motions;
    for (int j = 0; j < kMotions; ++j) FillBatchMotion(j, motions.emplace_back(kFrames));
    for (const u16 minThreshold : {40, 0, 300}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, minimum threshold " << minThreshold);
      for (const int size : {kMotions, 1}) {
        std::vector<const MotionArrays*> batch;
        for (int j = 0; j < size; ++j) batch.push_back(&motions[j]);
        const auto detectors = stack.RunBatch(batch, minThreshold);
        ASSERT_EQ(detectors.size(), batch.size());
        hits += std::count_if(detectors[0].begin(), detectors[0].end(), [](u16 v) { return v; });
        for (int j = 0; j < size; ++j) {
          single.set.engine.SetMotionFiller(
              [j](const MotionRequest&, MotionArrays& m) { FillBatchMotion(j, m); });
          single.set.engine.PrepareMotion();
          const auto want = one.Run(minThreshold);
          EXPECT_EQ(std::vector<u16>(detectors[j].begin(), detectors[j].end()),
                    std::vector<u16>(want.begin(), want.end()))
              << "motion " << j << " of " << size;
        }
      }
    }
  }
  EXPECT_GT(hits, 0) << "the detector finds nothing in the fixture";
}

// Each motion's hits of a group, as a detector image, and the rows in the order they came.
class GroupImages final : public DetectorRowSink {
 public:
  GroupImages(std::size_t motions, std::size_t plane)
      : images(motions, std::vector<u16>(plane)), lastRow(motions, -1) {}
  void Hits(std::size_t j, std::int32_t y, std::span<const DetectorHit> hits) override {
    EXPECT_GT(y, lastRow[j]) << "motion " << j;
    lastRow[j] = y;
    for (const DetectorHit& hit : hits)
      images[j][static_cast<std::size_t>(y) * kWidth + hit.x] = hit.value;
  }
  std::vector<std::vector<u16>> images;
  std::vector<std::int32_t> lastRow;
};

// Motions stacked together on one worker (rows held as rings much shorter than the image) give
// each the detector image of its own run, in groups of every size and one after another.
TEST(VectorStackTest, AGroupOfMotionsGivesEachItsOwnDetectorImage) {
  constexpr int kTall = 150;
  RandomSet grouped(2, kTall, true), single(2, kTall, true);
  VectorStack stack(grouped.set.engine), one(single.set.engine);
  std::vector<MotionArrays> motions;
  for (int j = 0; j < 8; ++j) FillBatchMotion(j % 5, motions.emplace_back(kFrames));
  motions[5].x0[1] += 1;
  motions[6].y0[2] -= 2;
  motions[7].wy1[4] = 0.25f, motions[7].wy0[4] = 0.75f;
  MotionGroupRows rows(kWidth, kTall);
  std::ptrdiff_t hits = 0;
  for (const u16 minThreshold : {40, 300})
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
      SCOPED_TRACE(testing::Message() << "minimum threshold " << minThreshold << ", " << size);
      ASSERT_TRUE(stack.PrepareGroups(minThreshold));
      std::vector<const MotionArrays*> group;
      for (std::size_t j = 0; j < size; ++j) group.push_back(&motions[8 - size + j]);
      GroupImages got(size, static_cast<std::size_t>(kWidth) * kTall);
      stack.RunGroup(rows, group, got);
      for (std::size_t j = 0; j < size; ++j) {
        const MotionArrays& m = *group[j];
        single.set.engine.SetMotionFiller([&m](const MotionRequest&, MotionArrays& a) {
          a.x0 = m.x0, a.x1 = m.x1, a.wx0 = m.wx0, a.wx1 = m.wx1;
          a.y0 = m.y0, a.y1 = m.y1, a.wy0 = m.wy0, a.wy1 = m.wy1;
        });
        single.set.engine.PrepareMotion();
        const auto want = one.Run(minThreshold);
        EXPECT_EQ(got.images[j], std::vector<u16>(want.begin(), want.end())) << "motion " << j;
        hits += std::count_if(want.begin(), want.end(), [](u16 v) { return v; });
      }
    }
  EXPECT_GT(hits, 50) << "the detector finds too little in the fixture";
}

TEST(VectorStackTest, TheSetHasCountsAboveHalfAndZeroMedians) {
  // The fixture must reach the paths it is there for.
  RandomSet s(1);
  const auto detector = StackVector(s.set.engine, 0);
  ASSERT_FALSE(detector.empty());
  const auto counts = Copy(s.set.engine, 6), abv = Copy(s.set.engine, 7),
             median = Copy(s.set.engine, 3);
  EXPECT_GT(std::count_if(counts.begin(), counts.end(), [](u16 c) { return c >= kFrames / 2; }),
            100);
  EXPECT_GE(std::count(median.begin(), median.end(), u16{0}), 31);
  // Middle rows without a 0 take the plain count loop.
  EXPECT_EQ(std::count(median.begin() + 20 * kWidth, median.begin() + 21 * kWidth, u16{0}), 0);
  EXPECT_GT(std::count_if(abv.begin(), abv.end(), [](u16 v) { return v > 0; }), 100);
}

// The count rows from the frames' bytes equal those from their values and limits, zero rows
// and samples outside the frame included.
TEST(VectorStackTest, CountFromTheBytesEqualsTheCountFromTheLimits) {
  RandomSet s(1);
  ASSERT_FALSE(StackVector(s.set.engine, 40).empty());
  ComputeEngine& e = s.set.engine;
  const auto median = Copy(e, 3), spread = Copy(e, 14);
  CountLimits limits;
  limits.Reset(kWidth, kHeight, VectorCountThreshold(40), median.data(), spread.data());
  for (int y = 0; y < kHeight; ++y) limits.FillRow(y);
  const std::uint16_t* frames = s.set.device.Frames().data();
  std::vector<i32> x0(e.Motion()->x0.begin(), e.Motion()->x0.end());
  std::vector<i32> y0(e.Motion()->y0.begin(), e.Motion()->y0.end());
  const auto rows = [&] {
    std::vector<u16> out(static_cast<std::size_t>(kWidth) * kHeight);
    const CountFrames f{frames, kFrames, x0, y0};
    for (int y = 0; y < kHeight; ++y) CountRowOverLimits(limits, f, y, out.data() + y * kWidth);
    return out;
  };
  const std::vector<u16> fromLimits = rows();
  ASSERT_TRUE(limits.ResetOver(frames, kFrames));
  for (int y = 0; y < kHeight; ++y) limits.FillOverRow(y);
  ASSERT_TRUE(limits.OverBuiltFrom(frames, kFrames));
  EXPECT_EQ(rows(), fromLimits);
  for (int k = 0; k < kFrames; ++k) x0[k] = -x0[k], y0[k] = 3 - k;
  const std::vector<u16> bytes = rows();
  limits.Reset(kWidth, kHeight, VectorCountThreshold(40), median.data(), spread.data());
  EXPECT_FALSE(limits.OverBuiltFrom(frames, kFrames));
  EXPECT_EQ(rows(), bytes);
}

// The limit is the last value that does not count: the next one counts (single precision,
// as op 1 computes it), over a sweep of medians, spreads and thresholds with their extremes.
TEST(VectorStackTest, CountLimitIsWhereTheQuotientTestTurns) {
  const auto counts = [](i32 v, i32 m, i32 s, u16 t) {
    const float z = static_cast<float>(v - m) / static_cast<float>(s) * 100.0f;
    return !(static_cast<float>(t) > z);
  };
  std::mt19937 random(5);
  std::vector<std::array<i32, 3>> cases = {
      {1, 1, 0},       {65535, 1, 0},  {1, 65535, 65535}, {65535, 65535, 65535}, {1000, 1, 65535},
      {60000, 3, 200}, {1000, 0, 150}, {1, 0, 0},         {500, 7, 33}};
  for (int i = 0; i < 20000; ++i)
    cases.push_back({1 + static_cast<i32>(random() % 65535), static_cast<i32>(random() % 65536),
                     static_cast<i32>(random() % (i % 2 ? 400 : 65536))});
  for (const auto& [m, s, t] : cases) {
    const u16 threshold = static_cast<u16>(t);
    const i32 limit = CountLimit(m, s, threshold);
    SCOPED_TRACE(testing::Message() << "median " << m << " spread " << s << " threshold " << t);
    EXPECT_FALSE(counts(limit, m, s, threshold));
    if (limit < 65535) {
      EXPECT_TRUE(counts(limit + 1, m, s, threshold));
    }
    if (HasFailure()) return;
  }
}

// The buffer as the device holds it.
std::vector<u16> DeviceCopy(TestImageSet& set, int id) {
  ComputeBuffer* buffer = set.engine.GetBuffer(id, false);
  if (!buffer) return {};
  std::vector<u16> pixels(buffer->Pixels().size());
  if (ReadDeviceBuffer(set.device, buffer->DeviceCopy(), pixels.data(), pixels.size() * 2) != 0)
    return {};
  return pixels;
}

// On the device one object's motions give the stacks and detector images of the processor's
// run, over thresholds that change the marks and with either scratch memory, while the kernels
// that form the quotients for every motion are never built: each motion only gathers what the
// first one made.
TEST(VectorStackTest, OnTheDeviceMotionsGatherWhatTheFirstOneMade) {
  DeviceTestContext ctx;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  RandomSet cpu(3, 150, true);
  VectorStack onCpu(cpu.set.engine);
  for (const bool privateMemory : {true, false}) {
    if (!privateMemory)
      varnu::test::WriteFileBytes(
          std::string(std::getenv("VARNU_DATA_DIR")) + "/gpu_use_private_memory.conf", {0});
    RandomSet gpu(1, 150, true, &ctx.owner());
    ASSERT_TRUE(gpu.set.OnDevice());
    ASSERT_EQ(gpu.set.device.PrivateMemory(), privateMemory);
    VectorStack onDevice(gpu.set.engine);
    std::ptrdiff_t hits = 0;
    for (const u16 minThreshold : {40, 0, 300, 40})
      for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(testing::Message()
                     << "private memory " << privateMemory << ", minimum threshold " << minThreshold
                     << ", motion " << j);
        for (RandomSet* s : {&gpu, &cpu}) {
          s->set.engine.SetMotionFiller(
              [j](const MotionRequest&, MotionArrays& m) { FillBatchMotion(j, m); });
          s->set.engine.PrepareMotion();
        }
        const auto got = onDevice.Run(minThreshold);
        const auto want = onCpu.Run(minThreshold);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(DeviceCopy(gpu.set, 6), Copy(cpu.set.engine, 6));
        EXPECT_EQ(DeviceCopy(gpu.set, 7), Copy(cpu.set.engine, 7));
        EXPECT_EQ(std::vector<u16>(got.begin(), got.end()),
                  std::vector<u16>(want.begin(), want.end()));
        hits += std::count_if(want.begin(), want.end(), [](u16 v) { return v; });
      }
    EXPECT_GT(hits, 50) << "the detector finds too little in the fixture";
    EXPECT_FALSE(gpu.set.engine.Kernels().Holds(101));
    EXPECT_FALSE(gpu.set.engine.Kernels().Holds(105));
  }
}

}  // namespace
