#include "tracker/detection_spread.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "compute/compute_stack_shifts.h"

namespace {

using u16 = std::uint16_t;

// Frames of a flat 1000 with a 1000 median stack; frame k's pixel (x, y) may carry an excess.
struct HandSet {
  HandSet(int frames, int size, u16 spreadValue, bool withSpread = true)
      : w(size),
        n(frames),
        pixels(std::size_t(frames) * size * size, 1000),
        median(std::size_t(size) * size, 1000),
        spread(withSpread ? std::size_t(size) * size : 0, spreadValue),
        shifts(frames) {
    for (int k = 0; k < frames; ++k) shifts.SetWhole(k, 0, 0);
  }
  void SetExcess(int x, int y, const std::vector<int>& excess) {
    for (int k = 0; k < n; ++k) pixels[(std::size_t(k) * w + y) * w + x] = u16(1000 + excess[k]);
  }
  DetectionScanSet Scan() const {
    DetectionScanSet s;
    s.frames = pixels;
    s.width = s.height = w;
    s.frameCount = n;
    s.median = median;
    s.spread = spread;
    s.xTo = s.yTo = w;
    return s;
  }

  int w, n;
  std::vector<u16> pixels, median, spread;
  MotionArrays shifts;
};

struct SpreadCase {
  std::string name;
  std::vector<int> excess;  // per frame at the sampled pixel
  std::vector<int> dx;      // per frame, none = 0
  int x;
  u16 spread;  // spread-stack value everywhere
  bool withSpread;
  double expected;
};

TEST(DetectionSpreadTest, TrimmedSpreadOfTheExcessesAlongTheShifts) {
  const std::vector<int> five = {5, -3, 10, 0, 2};  // x10: -30 0 20 50 100, median 20
  const SpreadCase cases[] = {
      // Ranks 1..2 of -20 10 40 70 around the median 40.
      {"four frames drop one at each end", {4, 1, -2, 7}, {}, 3, 10, true, 30.0},
      {"five frames drop two at the top", five, {}, 3, 10, true, 20.0},
      // 0 .. 100 in steps of 10: ranks 3..7 around 50.
      {"eleven frames keep five",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {},
       3,
       10,
       true,
       std::sqrt(1000.0)},
      {"three frames are too few", {1, 5, 9}, {}, 3, 10, true, 0.0},
      // Excesses 5 0 10 0 2: ranks 1..2 of 0 0 2 5 10 around 2.
      {"no spread stack takes excesses not below 0", five, {}, 3, 10, false, 2.0},
      {"a zero spread takes the excess not below 0", five, {}, 3, 0, true, 2.0},
      // Three frames sampled at column 0 leave two samples, fewer than the minimum.
      {"edge hit with too few samples", five, {-1, -1, -1, 0, 0}, 1, 10, true, 0.0},
      {"column 1 is still sampled", five, {-1, -1, -1, 0, 0}, 2, 10, true, 20.0},
      {"pixels of 1 or less are no samples", {-999, -1000, 10, 0, 2}, {}, 3, 10, true, 0.0},
  };
  for (const SpreadCase& c : cases) {
    const int n = static_cast<int>(c.excess.size());
    HandSet set(n, 8, c.spread, c.withSpread);
    for (int k = 0; k < n; ++k) {
      const int dx = c.dx.empty() ? 0 : c.dx[k];
      set.shifts.SetWhole(k, dx, 0);
      // Frame k's excess sits where frame k is sampled.
      set.pixels[(std::size_t(k) * 8 + 3) * 8 + c.x + dx] = u16(1000 + c.excess[k]);
    }
    SpreadScratch scratch;
    EXPECT_NEAR(ComputeDetectionSpread(set.Scan(), set.shifts, c.x, 3, scratch), c.expected, 1e-9)
        << c.name;
  }
}

std::vector<FrameSlot> Slots() {
  std::vector<FrameSlot> slots(5);  // 120 s apart, 60 s exposures: mid-exposures 30 .. 510
  for (int k = 0; k < 5; ++k) {
    slots[k].obsTime = 120.0 * k;
    slots[k].exposure = 60.0;
  }
  return slots;
}

// One motion, whichever sign its no-motion axis carries, samples each frame where the source
// is: whole shifts along the motion, none across it.
TEST(DetectionSpreadTest, OneMotionGivesOneSpread) {
  struct Case {
    const char* name;
    std::array<double, 2> rates, twin;  // seconds per pixel, x then y
    int stepX, stepY;                   // the source's pixels per frame
  };
  const Case cases[] = {
      {"along x", {120.0, 1e9}, {120.0, -1e9}, 1, 0},
      {"up in y", {1e9, -120.0}, {-1e9, -120.0}, 0, -1},
      {"diagonal", {-120.0, 120.0}, {-120.0, 120.0}, -1, 1},
  };
  std::vector<FrameSlot> slots(11);  // mid-exposures 30 .. 1230, the middle one at 630
  for (int k = 0; k < 11; ++k) {
    slots[k].obsTime = 120.0 * k;
    slots[k].exposure = 60.0;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandSet set(11, 32, 10);
    for (int k = 0; k < 11; ++k)
      set.pixels[(std::size_t(k) * 32 + 16 + c.stepY * (k - 5)) * 32 + 16 + c.stepX * (k - 5)] =
          u16(1000 + k);
    SpreadScratch scratch;
    for (const std::array<double, 2>& r : {c.rates, c.twin}) {
      ComputeStackShifts({r[0], r[1], r[0], r[1]}, set.shifts, {}, kReferenceMean, slots, 11);
      // Samples 0, 10, .. 100: ranks 3..7 around 50.
      EXPECT_NEAR(ComputeDetectionSpread(set.Scan(), set.shifts, 16, 16, scratch),
                  std::sqrt(1000.0), 1e-9)
          << r[0] << " " << r[1];
    }
  }
}

TEST(DetectionSpreadTest, OffsetsToTheFirstFrameRoundHalfAwayFromZero) {
  const std::vector<FrameSlot> slots = Slots();
  struct Case {
    std::int32_t mode;
    std::array<double, 4> rates;
    std::array<std::int32_t, 2> expected;
  };
  const Case cases[] = {
      {kReferenceMean, {96.0, -160.0, 96.0, -160.0}, {-3, 2}},  // dt -240: -2.5 and 1.5
      {kReferenceMeanAllFrames, {96.0, -160.0, 96.0, -160.0}, {-3, 2}},
      {kReferenceLast, {96.0, -160.0, 96.0, -160.0}, {-5, 3}},  // dt -480
      {kReferenceFirst, {96.0, -160.0, 96.0, -160.0}, {0, 0}},
      {kReferenceMean, {120.0, 1e9, 120.0, 1e9}, {-2, 0}},
      {kReferenceMean, {0.0, 50.0, 0.0, 50.0}, {0, 0}},
      // The rate at the first frame: 96 - 240 x (144 - 96) / 480 = 72.
      {kReferenceMean, {96.0, 1e9, 144.0, 1e9}, {-3, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstFrameOffsets(slots, c.mode, c.rates), c.expected) << c.mode << " " << c.rates[0];
}

TEST(DetectionSpreadTest, CollectsConsistentHitsInsideTheSearchBox) {
  HandSet set(5, 16, 10);
  set.SetExcess(5, 6, {5, -3, 10, 0, 2});
  const std::vector<FrameSlot> slots = Slots();
  DetectionScanSet scan = set.Scan();
  scan.slots = slots;
  scan.referenceTimeMode = kReferenceMean;
  scan.xFrom = scan.yFrom = 2;
  scan.xTo = scan.yTo = 14;
  std::vector<u16> detector(16 * 16, 0);
  detector[6 * 16 + 5] = 300;    // consistent: kept
  detector[6 * 16 + 1] = 200;    // left of the box
  detector[5 * 16 + 14] = 250;   // at the box's exclusive end
  detector[13 * 16 + 13] = 100;  // flat frames: spread 0
  DetectionList out(1);          // appended to
  SpreadScratch scratch;
  const std::array<double, 4> rates = {96.0, -160.0, 96.0, -160.0};
  CollectDetections(scan, set.shifts, rates, detector, out, scratch);
  ASSERT_EQ(out.size(), 2u);
  DetectionRecord expected;
  expected.RateX = expected.RateXEnd = 96.0;
  expected.RateY = expected.RateYEnd = -160.0;
  expected.Spread = 20.0;
  expected.Peak = 300;
  expected.X = 2;
  expected.Y = 8;
  EXPECT_EQ(out[1], expected);
}

}  // namespace
