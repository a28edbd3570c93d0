#include "compute/stack_kernels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "compute/stack_common.h"
#include "compute/stack_test_set_ups.h"
#include "compute/test_image_set.h"

namespace {

using u16 = std::uint16_t;
// Noisy frames with a bright moving spot; fractional motion, one frame masked out.
std::vector<u16> RunNoisySet(const NamedSetUp& setUp, int threads, int region) {
  std::mt19937 random(7);
  std::vector<u16> noise(9 * 48 * 40);
  for (auto& v : noise) v = static_cast<u16>(900 + random() % 400);
  TestImageSet set(
      9, 48, 40,
      [&](int k, int x, int y) -> u16 {
        if (x == 15 + 2 * k && y == 18 + k) return 9000;
        return k == 4 && x == 7 ? 0 : noise[(k * 40 + y) * 48 + x];
      },
      threads);
  ComputeEngine& e = set.engine;
  e.SetMotionFiller([](const MotionRequest& r, MotionArrays& m) {
    for (int k = 0; k < static_cast<int>(m.x0.size()); ++k) {
      if (!r.frameMask.empty() && r.frameMask[k] == 0) {
        m.Exclude(k);
        continue;
      }
      m.x0[k] = 2 * k - 8, m.x1[k] = m.x0[k] + 1, m.wx0[k] = 0.7f, m.wx1[k] = 0.3f;
      m.y0[k] = k - 4, m.y1[k] = m.y0[k] + 1, m.wy0[k] = 0.6f, m.wy1[k] = 0.4f;
    }
  });
  std::vector<std::int32_t> mask(9, 1);
  mask[2] = 0;
  e.SetFrameMask(mask);
  e.Params().regionMode = region;
  e.Params().countThreshold = 150;
  e.Params().saturationLevel = 1200;
  e.Params().flag = 1;
  e.PrepareMotion();
  e.RunStackCountSpread();
  if (setUp.output != 6) e.GetMedianBuffer();
  setUp.run(e);
  EXPECT_EQ(e.ErrorCode(), 0);
  return set.Copy(setUp.output);
}

TestImageSet ValueSet(std::vector<u16> values, int size = 24) {
  return TestImageSet(static_cast<int>(values.size()), size, size,
                      [values](int k, int, int) { return values[k]; });
}

}  // namespace

TEST(StackKernelsTest, OutputIsTheSameForAnyThreadCount) {
  for (const auto& setUp : AllSetUps()) {
    for (int region : {0, 2}) {
      const std::vector<u16> single = RunNoisySet(setUp, 1, region);
      for (int threads : {3, 8, 70})
        EXPECT_EQ(RunNoisySet(setUp, threads, region), single)
            << setUp.name << " region " << region << " threads " << threads;
    }
  }
}

// Workers that share the run's row counter take each row once between them, whatever their
// static shares would have been.
TEST(StackKernelsTest, WorkersOfOneRunTakeEachRowOnceFromTheSharedCounter) {
  constexpr int kRows = 500;
  for (const int workers : {1, 3, 8}) {
    std::atomic<std::int32_t> next{0};
    std::vector<std::atomic<int>> taken(kRows);
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t)
      threads.emplace_back([&] {
        KernelJob job;
        job.height = kRows;
        job.threadCount = workers;  // every worker claims to be share 0
        job.nextRow = &next;
        stack::ForOwnRows(job, [&](std::int32_t y) { ++taken[y]; });
      });
    for (auto& t : threads) t.join();
    for (int y = 0; y < kRows; ++y) ASSERT_EQ(taken[y].load(), 1) << workers << " row " << y;
  }
}

TEST(StackKernelsTest, ZeroMotionStacksOfConstantFrames) {
  struct Case {
    const char* name;
    std::vector<u16> values;
    std::vector<std::int32_t> mask;
    StackRun run;
    u16 expected;
  };
  const StackRun median = [](ComputeEngine& e) { e.RunStackMedianZero(30); };
  const StackRun max = [](ComputeEngine& e) { e.RunStackMaxZero(30); };
  const StackRun avg = [](ComputeEngine& e) { e.RunStackAvgZero(30); };
  const StackRun spread = [](ComputeEngine& e) { e.RunStackSpreadZero(30); };
  const StackRun spread9 = [](ComputeEngine& e) { e.RunStackSpread9Zero(30); };
  const StackRun ksigma = [](ComputeEngine& e) { e.RunStackKSigmaRegularZero(30, 1, 2.0f); };
  const std::vector<Case> cases = {
      {"median of two is the upper", {30, 10}, {}, median, 30},
      {"median of one", {5, 7}, {0, 1}, median, 7},
      {"median skips 0 and 1", {1, 0, 9}, {}, median, 9},
      {"median with every frame masked", {5, 7}, {0, 0}, median, 0},
      {"max takes any masked value", {50, 8, 90}, {1, 1, 0}, max, 50},
      {"max with every frame masked", {5}, {0}, max, 0},
      {"avg skips 0 and 1", {0, 1, 10, 21}, {}, avg, 15},
      {"avg with every frame masked", {5}, {0}, avg, 0},
      {"spread of four", {10, 20, 30, 40}, {}, spread, 20},
      {"spread of one usable frame", {1, 20}, {}, spread, 1},
      {"spread is at least 1", {20, 20, 20}, {}, spread, 1},
      {"spread9 of four", {10, 20, 30, 40}, {}, spread9, 20},
      {"ksigma with every frame masked", {5, 6}, {0, 0}, ksigma, 0},
  };
  for (const Case& c : cases) {
    TestImageSet set = ValueSet(c.values);
    if (!c.mask.empty()) set.engine.SetFrameMask(c.mask);
    c.run(set.engine);
    EXPECT_EQ(set.Out(30, 12, 12), c.expected) << c.name;
  }
}

TEST(StackKernelsTest, Spread9WritesOneOnTheOutermostRowsAndColumns) {
  TestImageSet set = ValueSet({10, 20, 30, 40}, 8);
  set.engine.RunStackSpread9Zero(30);
  for (auto [x, y] : {std::pair{0, 3}, {7, 3}, {3, 0}, {3, 7}}) EXPECT_EQ(set.Out(30, x, y), 1);
  EXPECT_EQ(set.Out(30, 1, 1), 20);
}

TEST(StackKernelsTest, KSigmaClipsOutliersByPasses) {
  struct Case {
    int op;
    std::vector<u16> values;
    int passes;
    float k;
    u16 expected;
  };
  const std::vector<Case> cases = {
      {43, {100, 100, 100, 100, 1000}, 3, 2.0f, 280},
      {43, {100, 100, 100, 100, 1000}, 3, 1.0f, 100},
      {43, {100, 100, 100, 100, 1000}, 1, 1.0f, 280},  // last pass's mean
      {45, {100, 100, 100, 100, 1000}, 3, 1.0f, 100},
      {45, {4321}, 3, 0.1f, 4321},
      {45, {}, 3, 1.0f, 0},
      // Squared deviations above 2^32: a 32-bit sum would clip the two bright values.
      {43, {0, 0, 0, 0, 0, 0, 65535, 65535}, 3, 2.0f, 16383},
      {45, {0, 0, 0, 0, 0, 0, 65535, 65535}, 3, 2.0f, 16383},
  };
  for (const Case& c : cases) {
    std::vector<u16> values = c.values;
    std::vector<std::int32_t> mask(values.size(), 1);
    if (values.empty()) values = {7}, mask = {0};
    TestImageSet set = ValueSet(values);
    set.engine.SetFrameMask(mask);
    if (c.op == 43) set.engine.RunStackKSigmaRegularZero(30, c.passes, c.k);
    if (c.op == 45) set.engine.RunStackKSigmaMedianZero(30, c.passes, c.k);
    EXPECT_EQ(set.Out(30, 12, 12), c.expected) << c.op << " passes " << c.passes << " k " << c.k;
  }
}

// Seven frames 60 s apart; background 1000 and a 3x3 blob of 5000 moving +1 px per frame.
TEST(StackKernelsTest, MotionStacksFollowAMovingBlob) {
  TestImageSet set(7, 64, 64, [](int k, int x, int y) -> u16 {
    return (std::abs(x - (20 + k)) <= 1 && std::abs(y - 30) <= 1) ? 5000 : 1000;
  });
  ComputeEngine& e = set.engine;
  const std::vector<double> times = {0, 60, 120, 180, 240, 300, 360};
  e.SetMotionParameters({1.0 / 60, 0, 1.0 / 60, 0});  // pixels per second
  e.SetMotionFiller([&times](const MotionRequest& r, MotionArrays& m) {
    for (int k = 0; k < 7; ++k) m.SetWhole(k, static_cast<int>(r.parameters[0] * times[k]), 0);
  });
  struct Case {
    const char* name;
    StackRun run;
    u16 atBlob;
  };
  const std::vector<Case> cases = {
      {"median motion", [](ComputeEngine& e) { e.RunStackMedianMotion(30); }, 5000},
      {"max motion", [](ComputeEngine& e) { e.RunStackMaxMotion(30); }, 5000},
      {"avg motion", [](ComputeEngine& e) { e.RunStackAvgMotion(30); }, 5000},
      {"ksigma regular motion",
       [](ComputeEngine& e) { e.RunStackKSigmaRegularMotion(30, 3, 2.0f); }, 5000},
      {"ksigma median motion", [](ComputeEngine& e) { e.RunStackKSigmaMedianMotion(30, 3, 2.0f); },
       5000},
      {"median zero", [](ComputeEngine& e) { e.RunStackMedianZero(30); }, 1000},
      {"avg zero", [](ComputeEngine& e) { e.RunStackAvgZero(30); }, 2142},
      {"ksigma median zero", [](ComputeEngine& e) { e.RunStackKSigmaMedianZero(30, 3, 1.0f); },
       1000},
  };
  for (const Case& c : cases) {
    c.run(e);
    EXPECT_EQ(set.Out(30, 20, 30), c.atBlob) << c.name;
    EXPECT_EQ(set.Out(30, 40, 50), 1000) << c.name;
  }
}

TEST(StackKernelsTest, MedianMotionBorderRegionAndBilinearSample) {
  // Frame value 10 a at column a; half-pixel weights give 10 a + 5.
  TestImageSet set(3, 40, 40, [](int, int x, int) { return static_cast<u16>(10 * x); });
  ComputeEngine& e = set.engine;
  e.SetMotionFiller([](const MotionRequest&, MotionArrays& m) {
    for (int k = 0; k < 3; ++k) {
      m.SetWhole(k, 0, 0);
      m.wx0[k] = m.wx1[k] = 0.5f;
    }
  });
  e.RunStackMedianMotion(30);
  EXPECT_EQ(set.Out(30, 20, 20), 205);
  for (auto [x, y] : {std::pair{10, 20}, {29, 20}, {20, 10}, {20, 29}})
    EXPECT_EQ(set.Out(30, x, y), 0);
  EXPECT_EQ(set.Out(30, 11, 11), 115);

  // One count-map hit at (15, 15) of 1 = floor(3 / 2).
  std::vector<u16> counts(40 * 40, 0);
  counts[15 * 40 + 15] = 1;
  e.SetBuffer(6, counts);
  struct Case {
    int region, x, y;
    bool passes;
  };
  for (Case c : {Case{1, 17, 13, true},
                 {1, 18, 15, false},
                 {2, 24, 24, true},
                 {2, 18, 16, false},
                 {2, 15, 24, true},
                 {0, 26, 26, true}}) {
    e.Params().regionMode = c.region;
    e.RunStackMedianMotion(30);
    EXPECT_EQ(set.Out(30, c.x, c.y) != 0, c.passes) << c.region << " " << c.x << "," << c.y;
  }
}

TEST(StackKernelsTest, MotionOutsideTheInnerAreaGivesEmptyResults) {
  TestImageSet set = ValueSet({500, 600, 700}, 30);
  ComputeEngine& e = set.engine;
  set.SetWholeMotion([](int) { return std::pair{100, 0}; });
  e.RunStackMedianMotion(30);
  EXPECT_EQ(set.Out(30, 15, 15), 0);
  e.PrepareMotion();
  e.RunStackCountSpread();
  EXPECT_EQ(set.Out(6, 15, 15), 0);
  e.RunStackMaxMotion(30);
  EXPECT_EQ(set.Out(30, 15, 15), 0);
}

TEST(StackKernelsTest, CountAndAboveBackgroundStacksAgainstMedianAndSpread) {
  // Median 100 and spread 10 set by hand; frames 200, 120, 500, 100 at (15, 15).
  TestImageSet set = ValueSet({200, 120, 500, 100}, 30);
  ComputeEngine& e = set.engine;
  std::vector<u16> median(30 * 30, 100), spread(30 * 30, 10);
  median[0] = 0;
  e.SetBuffer(3, median);
  e.SetBuffer(14, spread);
  set.SetWholeMotion([](int) { return std::pair{0, 0}; });
  e.PrepareMotion();
  e.Params().countThreshold = 300;
  e.RunStackCountSpread();
  EXPECT_EQ(set.Out(6, 15, 15), 2);
  EXPECT_EQ(set.Out(6, 0, 0), 0);

  e.Params().saturationLevel = 1000;
  e.Params().flag = 1;
  e.RunStackMedianAbv(true, true);
  EXPECT_EQ(set.Out(7, 15, 15), 100);  // differences 100, 20, 400, 0
  e.Params().saturationLevel = 99;
  e.RunStackMedianAbv(true, true);
  EXPECT_EQ(set.Out(7, 15, 15), 0);
  e.Params().flag = 0;
  e.RunStackMedianAbv(true, true);
  EXPECT_EQ(set.Out(7, 15, 15), 100);

  e.RunStackMedianAbvSpread(30, true, true);
  EXPECT_EQ(set.Out(30, 15, 15), 1000);  // 100 x (100 / 10)
  e.SetBuffer(14, std::vector<u16>(30 * 30, 1));
  e.RunStackMedianAbvSpread(30, true, true);
  EXPECT_EQ(set.Out(30, 15, 15), 10000);
}

TEST(StackKernelsTest, AboveBackgroundSpreadSaturatesInsteadOfWrapping) {
  TestImageSet set = ValueSet({1000, 1000, 1000}, 30);
  ComputeEngine& e = set.engine;
  e.SetBuffer(3, std::vector<u16>(30 * 30, 100));
  e.SetBuffer(14, std::vector<u16>(30 * 30, 1));
  set.SetWholeMotion([](int) { return std::pair{0, 0}; });
  e.RunStackMedianAbvSpread(30, true, true);
  EXPECT_EQ(set.Out(30, 15, 15), 65535);  // 100 x 900
}

TEST(StackKernelsTest, CountMapsFollowEachFramesOrderAndInnerArea) {
  // Random frames, median (with zeros) and spread; whole offsets from -30 to 30 per frame, so
  // some frames leave the inner area on either side. The reference is the plain per-pixel rule.
  constexpr int kFrames = 11, kW = 37, kH = 29;
  std::mt19937 random(11);
  std::vector<u16> frames(kFrames * kW * kH), median(kW * kH), spread(kW * kH);
  for (auto& v : frames) v = static_cast<u16>(random() % 3000);
  for (auto& v : median) v = random() % 5 == 0 ? 0 : static_cast<u16>(random() % 3000);
  for (auto& v : spread) v = static_cast<u16>(1 + random() % 400);
  std::vector<std::pair<int, int>> shifts;
  for (int k = 0; k < kFrames; ++k)
    shifts.emplace_back(static_cast<int>(random() % 61) - 30, static_cast<int>(random() % 21) - 10);
  const u16 threshold = 40;
  for (int threads : {1, 4}) {
    TestImageSet set(
        kFrames, kW, kH, [&](int k, int x, int y) { return frames[(k * kH + y) * kW + x]; },
        threads);
    ComputeEngine& e = set.engine;
    e.SetBuffer(3, median);
    e.SetBuffer(14, spread);
    set.SetWholeMotion([&](int k) { return shifts[k]; });
    e.PrepareMotion();
    e.Params().countThreshold = threshold;
    e.RunStackCountSpread();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        int counter = 0;
        for (int k = 0; k < kFrames; ++k) {
          const int a = x + shifts[k].first, b = y + shifts[k].second;
          if (a < 2 || a > kW - 3 || b < 2 || b > kH - 3) continue;
          const int m = median[b * kW + a], v = frames[(k * kH + b) * kW + a];
          if (m == 0) {
            counter = std::max(counter - 1, 0);
          } else if (!(float(threshold) > float(v - m) / float(spread[b * kW + a]) * 100.0f)) {
            ++counter;
          }
        }
        ASSERT_EQ(set.Out(6, x, y), counter) << x << "," << y << " threads " << threads;
      }
  }
}
