/*
 * Checks the binned median curve step by step: which bin a point falls in, the median rule, the
 * filling of empty bins, and reuse after a release. The finished curve is then compared with a
 * constant and with numpy's transform of the same medians. The tests run on a cycle from 0 to 1,
 * so an abscissa times 1024 is its bin position.
 */
#include "lightcurves/binned_median.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

// A power of two, so products such as 3.5 * kBin are exact and fall in the middle of a bin.
constexpr double kBin = 1.0 / 1024;

struct Table : BinnedMedianTable {
  Table(int order = 4) { Init(order, 0.0, 1.0); }
  double Median(int bin) const { return bins()[static_cast<std::size_t>(bin)].median; }
};

TEST(BinnedMedianTest, MediansAndEdges) {
  Table t;
  // Sorted 1, 2, 4, 5: four values take the upper middle one, 4, while the pair 3 and 7 below is
  // averaged to 5.
  for (double v : {5.0, 1.0, 4.0, 2.0}) t.Add(3.5 * kBin, v);
  t.Add(7.5 * kBin, 3);
  t.Add(7.5 * kBin, 7);
  t.Add(8.5 * kBin, 9);
  // -0.0005 * 1024 is -0.512, which truncates to 0; -0.01 * 1024 is -10.24 and falls outside.
  t.Add(-0.0005, 1);  // bin 0
  t.Add(1.0, 1);      // index 1024: dropped
  t.Add(-0.01, 1);    // dropped
  t.ComputeMedians();
  EXPECT_EQ(t.Median(3), 4.0);
  EXPECT_EQ(t.Median(7), 5.0);
  EXPECT_EQ(t.Median(8), 9.0);
  EXPECT_EQ(t.bins()[0].values.size(), 1u);
  std::size_t total = 0;
  for (const auto& bin : t.bins()) total += bin.values.size();
  // Four, two and one points in bins 3, 7 and 8, plus the one in bin 0.
  EXPECT_EQ(total, 8u);
}

TEST(BinnedMedianTest, EmptyBinsTakeTheirNeighbours) {
  Table t;
  t.Add(10.5 * kBin, 1.0);
  t.Add(20.5 * kBin, 3.0);
  t.ComputeMedians();
  t.FillEmptyBins();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(t.Median(i), 1.0) << i;
  // Bins between two filled ones take the average of both, (1 + 3) / 2; the ends copy their
  // nearest filled bin.
  for (int i = 11; i < 20; ++i) EXPECT_EQ(t.Median(i), 2.0) << i;
  for (int i = 21; i < 1024; ++i) ASSERT_EQ(t.Median(i), 3.0) << i;

  // With no filled bin there is nothing to copy from, so the medians stay 0 and so does the curve.
  Table none;
  none.ComputeMedians();
  none.FillEmptyBins();
  none.Transform();
  EXPECT_EQ(none.Evaluate(0.3), 0.0);
}

TEST(BinnedMedianTest, AConstantCurveStaysConstant) {
  for (int order : {0, 1, 7, 100}) {
    Table t(order);
    // 500 points over 1024 bins leave more than half of them empty, so a constant curve also
    // depends on FillEmptyBins.
    for (int i = 0; i < 500; ++i) t.Add(i / 500.0, 12.5);
    t.ComputeMedians();
    t.FillEmptyBins();
    t.Transform();
    for (double x : {0.0, 0.25, 0.6, 0.999}) EXPECT_NEAR(t.Evaluate(x), 12.5, 1e-4) << order;
  }
}

TEST(BinnedMedianTest, ReleaseTwiceAndInitAgain) {
  Table t;
  t.Add(0.5, 1);
  t.Release();
  t.Release();
  EXPECT_TRUE(t.bins().empty());
  EXPECT_EQ(t.Evaluate(0.5), 0.0);
  t.Init(2, 0, 1);
  EXPECT_EQ(t.bins().size(), 1024u);
  // Bin 512 held the point added at 0.5 before the release.
  EXPECT_TRUE(t.bins()[512].values.empty());
}

// The curve is the inverse transform of the bins truncated to N harmonics, as numpy's FFT of
// the same 1024 medians gives it.
TEST(BinnedMedianTest, CurveMatchesNumpysTransform) {
  // Six harmonics, matching range(1, 7) in the script.
  Table t(6);
  std::uint32_t state = 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  };
  for (int i = 0; i < 3000; ++i) {
    const double x = next();
    t.Add(x, 13 + 0.4 * std::sin(12.566370614359172 * x) + 0.1 * next());
  }
  t.ComputeMedians();
  t.FillEmptyBins();
  t.Transform();
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "medians.txt").string();
  {
    std::ofstream out(path);
    // Nine digits restore a float exactly, and the cast repeats the narrowing in Transform, so
    // numpy reads the same input.
    out.precision(9);
    for (int i = 0; i < 1024; ++i) out << static_cast<float>(t.Median(i)) << '\n';
  }
  const auto output = varnu::test::PythonOutput("import numpy as np", R"(
import sys
m = np.loadtxt(sys.argv[1])
X = np.fft.fft(m)
for x in [0.0, 0.1, 0.37, 0.5, 0.81]:
    s = X[0].real + sum(2 * X[c].real * np.cos(2 * np.pi * c * x) - 2 * X[c].imag * np.sin(2 * np.pi * c * x) for c in range(1, 7))
    print('%.12g' % (s / 1024))
)",
                                                {path});
  if (!output) GTEST_SKIP() << "python3-numpy is not installed (scripts/setup installs it)";
  std::istringstream values(*output);
  for (double x : {0.0, 0.1, 0.37, 0.5, 0.81}) {
    double expected = 0;
    values >> expected;
    EXPECT_NEAR(t.Evaluate(x), expected, 2e-5) << x;
  }
}

}  // namespace
