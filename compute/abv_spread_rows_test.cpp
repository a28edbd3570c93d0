// Op 5 on the processor against the plain per-pixel rule, and the sorting network under it.

// The reference keeps the single-precision steps of the rule.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compute/abv_spread_motion_rows.h"
#include "compute/quotient_rows.h"
#include "compute/sorting_network.h"
#include "compute/test_image_set.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

// Columns of n rows, sorted by the network for n; the network the compiler knows sorts them
// the same.
std::vector<u16> SortedByNetwork(int n, std::vector<u16> values) {
  std::vector<Comparator> network(kMaxComparators);
  const int count = BuildSortingNetwork(n, network);
  EXPECT_LE(count, kMaxComparators);
  const std::span<const Comparator> used(network.data(), count);
  const std::size_t block = static_cast<std::size_t>(n) * kNetworkColumns;
  std::vector<u16> fixed = values;
  for (std::size_t at = 0; at < values.size(); at += block) {
    SortColumns(used, values.data() + at);
    SortColumns(n, used, fixed.data() + at);
  }
  EXPECT_EQ(fixed, values) << n << " inputs";
  return values;
}

TEST(SortingNetworkTest, SortsEveryZeroOneInputUpToSixteenAndRandomColumnsUpToSixtyFour) {
  for (int n = 1; n <= 16; ++n) {
    // All 2^n inputs of zeros and ones, input c in column c % 64 of block c / 64.
    const int inputs = std::max(1 << n, kNetworkColumns);
    std::vector<u16> values(static_cast<std::size_t>(n) * inputs);
    const auto at = [&](int c, int r) {
      return (c / kNetworkColumns * n + r) * kNetworkColumns + c % kNetworkColumns;
    };
    for (int c = 0; c < inputs; ++c)
      for (int r = 0; r < n; ++r) values[at(c, r)] = (c >> r) & 1;
    values = SortedByNetwork(n, values);
    for (int c = 0; c < inputs; ++c) {
      int ones = 0;
      for (int r = 0; r < n; ++r) ones += (c >> r) & 1;
      for (int r = 0; r < n; ++r)
        ASSERT_EQ(values[at(c, r)], r >= n - ones ? 1 : 0) << "n " << n << " input " << c;
    }
  }
  std::mt19937 random(3);
  for (int n : {17, 24, 31, 32, 33, 47, 63, 64}) {
    std::vector<u16> values(static_cast<std::size_t>(n) * kNetworkColumns);
    for (auto& v : values) v = static_cast<u16>(random() % (n % 2 ? 5 : 65536));
    const std::vector<u16> sorted = SortedByNetwork(n, values);
    for (int c = 0; c < kNetworkColumns; ++c) {
      std::vector<u16> column;
      for (int r = 0; r < n; ++r) column.push_back(values[r * kNetworkColumns + c]);
      std::sort(column.begin(), column.end());
      for (int r = 0; r < n; ++r)
        ASSERT_EQ(sorted[r * kNetworkColumns + c], column[r]) << n << " " << c;
    }
  }
}

// How the second sampling row and column sit from the first.
enum class Steps { Unit, Same, Two, Mixed, Far };

struct Case {
  const char* name;
  int frames, w, h, region;
  double passing;  // share of count-map pixels at the threshold
  Steps steps;
  double maxShift;
  double masked;      // share of frames masked out
  double low = 0.04;  // share of raw values of 0 and 1, which are not taken
};

struct SetData {
  int frames, w, h;
  std::vector<u16> pixels, median, spread, counts;
  std::vector<std::int32_t> mask;
  MotionArrays motion;
};

SetData MakeSet(const Case& c, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  SetData d;
  d.frames = c.frames, d.w = c.w, d.h = c.h;
  const std::size_t plane = static_cast<std::size_t>(c.w) * c.h;
  d.pixels.resize(plane * c.frames);
  // Sky near 1000 with raw values of 0 and 1, a few bright pixels and saturating ones.
  for (auto& v : d.pixels) {
    const double u = unit(random);
    v = u < c.low          ? static_cast<u16>(random() % 2)
        : u < c.low + 0.02 ? static_cast<u16>(20000 + random() % 45000)
                           : static_cast<u16>(900 + random() % 300);
  }
  d.median.resize(plane);
  d.spread.resize(plane);
  d.counts.resize(plane);
  for (std::size_t i = 0; i < plane; ++i) {
    d.median[i] = random() % 20 == 0 ? 0 : static_cast<u16>(950 + random() % 200);
    d.spread[i] = random() % 30 == 0 ? 1 : static_cast<u16>(1 + random() % 120);
    d.counts[i] = unit(random) < c.passing ? static_cast<u16>(c.frames / 2 + random() % 3)
                                           : static_cast<u16>(random() % std::max(1, c.frames / 2));
  }
  d.mask.assign(c.frames, 1);
  for (auto& m : d.mask)
    if (unit(random) < c.masked) m = 0;
  d.motion = MotionArrays(c.frames);
  for (int k = 0; k < c.frames; ++k) {
    const double sx = (unit(random) * 2 - 1) * c.maxShift, sy = (unit(random) * 2 - 1) * c.maxShift;
    const double fx = std::floor(sx), fy = std::floor(sy);
    d.motion.x0[k] = static_cast<i32>(fx), d.motion.y0[k] = static_cast<i32>(fy);
    d.motion.wx1[k] = static_cast<float>(sx - fx), d.motion.wx0[k] = 1.0f - d.motion.wx1[k];
    d.motion.wy1[k] = static_cast<float>(sy - fy), d.motion.wy0[k] = 1.0f - d.motion.wy1[k];
    int stepX = 1, stepY = 1;
    switch (c.steps) {
      case Steps::Unit:
        break;
      case Steps::Same:
        stepX = stepY = 0;
        break;
      case Steps::Two:
        stepX = 2, stepY = -2;
        break;
      case Steps::Mixed:
        stepX = static_cast<int>(random() % 5) - 2, stepY = k % 3 - 1;
        break;
      case Steps::Far:
        stepX = k % 4 == 1 ? -4 : 1;
        break;
    }
    d.motion.x1[k] = d.motion.x0[k] + stepX, d.motion.y1[k] = d.motion.y0[k] + stepY;
  }
  if (c.frames > 3) d.motion.Exclude(3);
  return d;
}

bool Passes(const SetData& d, int x, int y, int region) {
  const int threshold = d.frames / 2;
  const auto at = [&](int cx, int cy) { return d.counts[static_cast<std::size_t>(cy) * d.w + cx]; };
  if (region == 0) return true;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (at(x + dx, y + dy) >= threshold) return true;
  if (region != 2) return false;
  for (int rx = -1; rx <= 1; ++rx)
    for (int ry = -1; ry <= 1; ++ry)
      for (int s = 1; s <= 9 && (rx || ry); ++s)
        if (at(x + rx * s, y + ry * s) >= threshold) return true;
  return false;
}

// The rule pixel by pixel: the median (rank n / 2) of 100 x the bilinear weighting of
// (frame - median) / spread over the frames the mask takes whose sample is inner and above 1.
std::vector<u16> Reference(const SetData& d, const MotionArrays& m, int region) {
  const std::size_t plane = static_cast<std::size_t>(d.w) * d.h;
  std::vector<u16> out(plane, 0);
  for (int y = 11; y < d.h - 11; ++y)
    for (int x = 11; x < d.w - 11; ++x) {
      if (!Passes(d, x, y, region)) continue;
      std::vector<u16> values;
      for (int k = 0; k < d.frames; ++k) {
        const i32 b = y + m.y0[k], a = x + m.x0[k];
        if (d.mask[k] == 0 || b < 2 || b > d.h - 3 || a < 2 || a > d.w - 3) continue;
        const i32 b1 = y + m.y1[k], a1 = x + m.x1[k];
        const auto q = [&](i32 row, i32 col) {
          const std::size_t at = static_cast<std::size_t>(row) * d.w + col;
          return static_cast<float>(int{d.pixels[k * plane + at]} - int{d.median[at]}) /
                 static_cast<float>(d.spread[at]);
        };
        if (d.pixels[k * plane + static_cast<std::size_t>(b) * d.w + a] <= 1) continue;
        const float wA = m.wx1[k] * m.wy0[k], wB = m.wx0[k] * m.wy0[k];
        const float wC = m.wx0[k] * m.wy1[k], wD = m.wx1[k] * m.wy1[k];
        const float v = 100.0f * (wA * q(b, a1) + wB * q(b, a) + wC * q(b1, a) + wD * q(b1, a1));
        values.push_back(!(v > 0.0f) ? 0 : v >= 65535.0f ? 65535 : static_cast<u16>(v));
      }
      if (values.empty()) continue;
      std::sort(values.begin(), values.end());
      out[static_cast<std::size_t>(y) * d.w + x] = values[values.size() / 2];
    }
  return out;
}

std::vector<u16> Reference(const SetData& d, int region) {
  return Reference(d, d.motion, region);
}

std::vector<u16> RunOp5(const SetData& d, int region, int threads) {
  const std::size_t plane = static_cast<std::size_t>(d.w) * d.h;
  TestImageSet set(
      d.frames, d.w, d.h,
      [&](int k, int x, int y) {
        return d.pixels[k * plane + static_cast<std::size_t>(y) * d.w + x];
      },
      threads);
  ComputeEngine& e = set.engine;
  e.SetBuffer(3, d.median);
  e.SetBuffer(14, d.spread);
  e.SetBuffer(6, d.counts);
  e.SetFrameMask(d.mask);
  e.SetMotionFiller([&](const MotionRequest&, MotionArrays& m) {
    m.x0 = d.motion.x0, m.x1 = d.motion.x1, m.wx0 = d.motion.wx0, m.wx1 = d.motion.wx1;
    m.y0 = d.motion.y0, m.y1 = d.motion.y1, m.wy0 = d.motion.wy0, m.wy1 = d.motion.wy1;
  });
  e.Params().regionMode = region;
  e.Params().flag = 0;
  e.RunStackMedianAbvSpread(30, true, true);
  EXPECT_EQ(e.ErrorCode(), 0);
  return set.Copy(30);
}

TEST(AbvSpreadRowsTest, MatchesThePerPixelRuleOnRandomSets) {
  const Case cases[] = {
      {"odd frames, dense, unit steps", 9, 37, 29, 1, 0.6, Steps::Unit, 3.5, 0.2},
      {"dense, every frame taken", 15, 60, 30, 1, 0.6, Steps::Unit, 2.5, 0.0, 0.0},
      {"even frames, sparse", 16, 101, 27, 1, 0.02, Steps::Unit, 6.0, 0.1},
      {"rays, sparse, whole samples", 15, 87, 31, 2, 0.01, Steps::Same, 4.0, 0.0},
      {"every pixel, two-pixel steps", 4, 45, 25, 0, 0.0, Steps::Two, 2.5, 0.0},
      {"mixed steps, masked", 12, 150, 23, 1, 0.3, Steps::Mixed, 9.0, 0.4},
      {"one column sample past two", 7, 64, 24, 0, 0.0, Steps::Far, 3.0, 0.0},
      {"more frames than the network", 70, 41, 25, 1, 0.5, Steps::Unit, 5.0, 0.1},
      {"more frames than a block row", 131, 31, 24, 0, 0.0, Steps::Unit, 3.0, 0.05},
      {"shifts past the frame", 6, 40, 30, 0, 0.0, Steps::Unit, 30.0, 0.0},
      {"single frame", 1, 30, 24, 0, 0.0, Steps::Unit, 1.5, 0.0},
  };
  unsigned seed = 1;
  for (const Case& c : cases)
    for (int round = 0; round < 3; ++round) {
      const SetData d = MakeSet(c, ++seed);
      const std::vector<u16> expected = Reference(d, c.region);
      for (int threads : {1, 3}) {
        const std::vector<u16> got = RunOp5(d, c.region, threads);
        ASSERT_EQ(got.size(), expected.size());
        int wrong = 0;
        std::string first;
        for (std::size_t i = 0; i < got.size(); ++i)
          if (got[i] != expected[i] && wrong++ == 0)
            first = "pixel (" + std::to_string(i % d.w) + ", " + std::to_string(i / d.w) +
                    "): " + std::to_string(got[i]) + " for " + std::to_string(expected[i]);
        EXPECT_EQ(wrong, 0) << c.name << " seed " << seed << " threads " << threads << ", "
                            << first;
      }
    }
}

// Motions stepping down the rows together, as a worker's group does, share the frame rows'
// quotients: each still gets the per-pixel rule's values, also where their rows lie further
// apart than the rows kept and where few columns pass.
TEST(AbvSpreadRowsTest, MotionsSharingQuotientRowsMatchThePerPixelRule) {
  const Case cases[] = {
      {"dense, near motions", 15, 90, 40, 1, 0.6, Steps::Unit, 2.5, 0.1},
      {"dense, every frame taken", 14, 90, 40, 1, 0.6, Steps::Unit, 2.5, 0.0, 0.0},
      {"dense, far motions", 15, 90, 60, 1, 0.6, Steps::Unit, 14.0, 0.0},
      {"sparse", 9, 120, 36, 1, 0.03, Steps::Unit, 3.0, 0.0},
      {"mixed steps, every pixel", 12, 70, 30, 0, 0.0, Steps::Mixed, 4.0, 0.2},
  };
  unsigned seed = 100;
  for (const Case& c : cases) {
    const SetData base = MakeSet(c, ++seed);
    std::vector<MotionArrays> motions;
    for (int j = 0; j < 5; ++j) motions.push_back(std::move(MakeSet(c, seed * 31 + j).motion));
    const std::size_t plane = static_cast<std::size_t>(c.w) * c.h;
    const AbvSpreadInput in{stack::Frames(base.pixels.data(), c.w, c.h, c.frames),
                            base.median.data(), base.spread.data(), base.mask.data(), c.region};
    QuotientRows quotients(c.frames, c.w);
    quotients.Reset(base.median.data(), base.spread.data());
    std::vector<std::vector<u16>> out(motions.size(), std::vector<u16>(plane, 7));
    std::vector<std::unique_ptr<AbvSpreadMotionRows>> rows;
    for (std::size_t j = 0; j < motions.size(); ++j) {
      const MotionArrays& m = motions[j];
      const stack::Motion motion(m.x0.data(), m.x1.data(), m.wx0.data(), m.wx1.data(), m.y0.data(),
                                 m.y1.data(), m.wy0.data(), m.wy1.data());
      rows.push_back(
          std::make_unique<AbvSpreadMotionRows>(in, motion, base.counts.data(), out[j].data()));
      rows.back()->ShareQuotientRows(&quotients);
    }
    for (int y = 0; y < c.h; ++y)
      for (const auto& r : rows) r->Row(y);
    for (std::size_t j = 0; j < motions.size(); ++j) {
      const std::vector<u16> expected = Reference(base, motions[j], c.region);
      int wrong = 0;
      for (std::size_t i = 0; i < plane; ++i) wrong += out[j][i] != expected[i];
      EXPECT_EQ(wrong, 0) << c.name << ", motion " << j;
    }
  }
}

}  // namespace
