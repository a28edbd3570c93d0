#include "imagemodel/pixel_interpolators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kW = 12, kH = 10;

std::vector<std::uint16_t> Ramp() {
  std::vector<std::uint16_t> p(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p[y * kW + x] = static_cast<std::uint16_t>(100 * x + 7 * y + 50);
  return p;
}

}  // namespace

TEST(PixelInterpolatorsTest, BilinearWeightsAndEdges) {
  const auto p = Ramp();
  const auto at = [&](int x, int y) { return static_cast<double>(p[y * kW + x]); };
  struct Case {
    double x, y, expected;
  };
  const Case cases[] = {
      {3.0, 4.0, at(3, 4)},
      {3.5, 4.0, (at(3, 4) + at(4, 4)) / 2},
      {3.25, 4.75,
       0.75 * 0.25 * at(3, 4) + 0.25 * 0.25 * at(4, 4) + 0.75 * 0.75 * at(3, 5) +
           0.25 * 0.75 * at(4, 5)},
      {-0.5, 4.0, 1.5 * at(0, 4) - 0.5 * at(1, 4)},  // extrapolates within a pixel of the edge
      {kW - 0.5, 4.0, 0.5 * at(kW - 1, 4)},          // the missing neighbour's weight is lost
      {-1.0, 4.0, 0.0},
      {5.0, kH + 0.5, 0.0},
      {1e12, 4.0, 0.0},
      {NAN, 4.0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SampleBilinearUShort(p, kW, kH, c.x, c.y), c.expected, 1e-9) << c.x << ", " << c.y;
  const std::vector<float> grid = {0.0f, 10.0f, 20.0f, 30.0f};
  EXPECT_DOUBLE_EQ(SampleBilinearFloat(grid, 2, 2, 0.5, 0.5), 15.0);
  // Sky grid values near the top of the unsigned range keep their integer precision.
  const std::vector<std::uint32_t> sky = {3'599'999'999u, 3'599'999'989u, 100'000'000u,
                                          100'000'010u};
  EXPECT_DOUBLE_EQ(SampleBilinearUInt(sky, 2, 2, 0.5, 0.0), 3'599'999'994.0);
  EXPECT_DOUBLE_EQ(SampleBilinearUInt(sky, 2, 2, 0.5, 1.0), 100'000'005.0);
  EXPECT_DOUBLE_EQ(SampleBilinearUInt(sky, 2, 2, 1.5, 1.0), 0.5 * 100'000'010.0);
}

TEST(PixelInterpolatorsTest, BicubicIsExactOnPixelsAndZeroNearEdges) {
  const auto p = Ramp();
  EXPECT_DOUBLE_EQ(SampleBicubicUShort(p, kW, kH, 4.0, 5.0), p[5 * kW + 4]);
  // A linear ramp stays linear under Catmull-Rom.
  EXPECT_NEAR(SampleBicubicUShort(p, kW, kH, 4.5, 5.5), 100 * 4.5 + 7 * 5.5 + 50, 1e-3);
  for (double x : {1.9, kW - 2.0, -3.0}) EXPECT_EQ(SampleBicubicUShort(p, kW, kH, x, 5.0), 0.0);
  EXPECT_EQ(SampleBicubicUShort(p, kW, kH, 5.0, kH - 2.0), 0.0);
}

TEST(PixelInterpolatorsTest, LanczosTableShape) {
  for (int a : {3, 4, 5}) {
    std::vector<float> table(kLanczosTableSize);
    BuildLanczosTable(table, a);
    const auto entry = [&](double t) {  // the entry at distance t
      return table[static_cast<int>(std::lround((t + a + 1) / (2.0 * a + 2) * table.size()))];
    };
    EXPECT_EQ(entry(0.0), 1.0f) << a;
    // Whole distances fall on entries only for a = 3; otherwise up to a step away.
    const double step = (2.0 * a + 2) / table.size();
    for (int k = 1; k <= a; ++k) {
      EXPECT_NEAR(entry(k), 0.0f, a == 3 ? 1e-6 : step) << a << " at " << k;
      EXPECT_NEAR(entry(-k), 0.0f, a == 3 ? 1e-6 : step) << a << " at " << -k;
    }
    EXPECT_LT(entry(1.5), 0.0f) << a;  // first negative lobe
    EXPECT_NEAR(entry(0.5), entry(-0.5), 1e-6) << a;
    EXPECT_EQ(table.front(), 0.0f);
    for (std::size_t m = 0; m < table.size(); ++m) {
      const double t = m * (2.0 * a + 2) / table.size() - (a + 1);
      if (t < -a || t >= a) {
        ASSERT_EQ(table[m], 0.0f) << a << " entry " << m;
      }
    }
  }
}

TEST(PixelInterpolatorsTest, LanczosNormalisesAndStaysInRange) {
  std::vector<float> table(kLanczosTableSize);
  BuildLanczosTable(table, 3);
  const std::vector<std::uint16_t> flat(kW * kH, 1000);
  EXPECT_NEAR(SampleLanczosUShort(flat, kW, kH, 5.3, 4.6, table, 3, 0.3f), 1000.0, 1e-6);
  // At the corner only part of the window is inside; the weights still normalise.
  EXPECT_NEAR(SampleLanczosUShort(flat, kW, kH, 0.2, 0.7, table, 3, 0.3f), 1000.0, 1e-6);

  std::vector<std::uint16_t> star(kW * kH, 0);
  star[5 * kW + 6] = 60000;
  EXPECT_NEAR(SampleLanczosUShort(star, kW, kH, 6.0, 5.0, table, 3, 0.3f), 60000.0, 1.0);
  for (double x = 2.0; x < 10.0; x += 0.37) {
    const double v = SampleLanczosUShort(star, kW, kH, x, 5.4, table, 3, 0.3f);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 65535.0);
  }
  EXPECT_EQ(
      SampleLanczosUShort(std::vector<std::uint16_t>(kW * kH, 0), kW, kH, 5.5, 5.5, table, 3, 0.3f),
      0.0);
}

// Order 1 with a four-entry table: the taps at distances -1, 0 and 1 read entries 1, 2 and 3, so
// on a one-row image at x = 1 the weights are -0.2, 1 and -0.2.
TEST(PixelInterpolatorsTest, LanczosDampsNegativeLobesPastTheRingingShare) {
  const std::vector<float> table = {0.0f, -0.2f, 1.0f, -0.2f};
  struct Case {
    std::uint16_t side;  // both neighbours of a centre of 1000
    double expected;
  };
  const Case cases[] = {
      {500, (1000.0 - 200.0) / (1.0 - 0.4)},                 // 20 %: no damping
      {1625, (1000.0 - 0.75 * 650.0) / (1.0 - 0.75 * 0.4)},  // 65 %: factor 1 - 0.5^2
      {2500, 1000.0},                                        // 100 %: positive lobe only
      {4000, 1000.0},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint16_t> row = {c.side, 1000, c.side};
    EXPECT_NEAR(SampleLanczosUShort(row, 3, 1, 1.0, 0.0, table, 1, 0.3f), c.expected, 0.05)
        << c.side;
  }
}
