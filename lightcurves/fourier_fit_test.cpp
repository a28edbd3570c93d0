/*
 * Checks the least-squares fit against numpy for orders 1 to 8, then against curves whose
 * coefficients are known in advance. The range is 0 to 1 throughout, so the script can use 2 pi k
 * x directly. The remaining cases cover a fit without points, refitting one object at another
 * order, and fewer points than unknowns.
 */
#include "lightcurves/fourier_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

// A lightcurve of two harmonics plus noise from a fixed generator, at uneven phases.
std::vector<std::pair<double, double>> NoisyCurve(int n) {
  std::uint32_t state = 12345;
  // The state wraps modulo 2^32 and its upper 24 bits are divided by 2^24, giving a repeatable
  // value from 0 up to but not including 1.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  };
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < n; ++i) {
    // Each point draws twice, first its abscissa and then its noise; the noise stays within 0.025
    // of the curve.
    const double x = next();
    const double y = 14.2 + 0.3 * std::cos(6.283185307179586 * x) -
                     0.12 * std::sin(2 * 6.283185307179586 * x) + 0.05 * (next() - 0.5);
    points.emplace_back(x, y);
  }
  return points;
}

TEST(FourierFitTest, CoefficientsMatchNumpyLeastSquares) {
  varnu::test::TempDir dir;
  const auto points = NoisyCurve(60);
  const std::string path = (dir.path() / "points.txt").string();
  {
    std::ofstream out(path);
    // Seventeen digits restore a double exactly, so both solvers see the same points.
    out.precision(17);
    for (const auto& [x, y] : points) out << x << ' ' << y << '\n';
  }
  const auto output = varnu::test::PythonOutput("import numpy as np", R"(
import sys
d = np.loadtxt(sys.argv[1])
x, y = d[:, 0], d[:, 1]
for n in range(1, 9):
    cols = [np.ones_like(x)]
    for k in range(1, n + 1):
        cols += [np.cos(k * 2 * np.pi * x), np.sin(k * 2 * np.pi * x)]
    c = np.linalg.lstsq(np.column_stack(cols), y, rcond=None)[0]
    print(' '.join('%.17g' % v for v in c))
)",
                                                {path});
  if (!output) GTEST_SKIP() << "python3-numpy is not installed (scripts/setup installs it)";
  std::istringstream lines(*output);
  FourierSeriesFit fit;
  fit.rangeStart = 0;
  fit.rangeEnd = 1;
  fit.points = points;
  for (int order = 1; order <= 8; ++order) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << order;
    std::istringstream values(line);
    // The same object is refitted at each order, so anything left over from the one before would
    // show up here.
    fit.Fit(order);
    double c = 0;
    values >> c;
    EXPECT_NEAR(fit.constantTerm(), c, 1e-9) << order;
    // The script prints the constant, then cosine and sine of each harmonic in turn, so the reads
    // must alternate the same way.
    for (int k = 0; k < order; ++k) {
      values >> c;
      EXPECT_NEAR(fit.cosCoeffs()(k), c, 1e-9) << order << " cos " << k + 1;
      values >> c;
      EXPECT_NEAR(fit.sinCoeffs()(k), c, 1e-9) << order << " sin " << k + 1;
    }
  }
}

TEST(FourierFitTest, EdgeCases) {
  FourierSeriesFit fit;
  fit.rangeStart = 0;
  fit.rangeEnd = 1;
  fit.Fit(2);  // no points
  EXPECT_EQ(fit.Evaluate(0.3), 0.0);
  EXPECT_EQ(fit.constantTerm(), 0.0);

  for (int i = 0; i < 20; ++i) {
    const double x = i / 20.0;
    fit.points.emplace_back(
        x, 3 + 0.2 * std::cos(6.283185307179586 * x) - 0.1 * std::sin(6.283185307179586 * x));
  }
  fit.Fit(0);
  // Over 20 evenly spaced phases of a full cycle the cosine and sine terms sum to zero, leaving 3.
  EXPECT_NEAR(fit.Evaluate(0.77), 3.0, 1e-12);  // the mean
  fit.Fit(1);
  EXPECT_NEAR(fit.constantTerm(), 3.0, 1e-9);
  EXPECT_NEAR(fit.cosCoeffs()(0), 0.2, 1e-9);
  EXPECT_NEAR(fit.sinCoeffs()(0), -0.1, 1e-9);
  // One full range further on, the curve repeats.
  EXPECT_NEAR(fit.Evaluate(0.123), fit.Evaluate(1.123), 1e-9);
  // Going from five harmonics down to three must shrink the coefficient vectors too.
  fit.Fit(5);
  fit.Fit(3);
  EXPECT_EQ(fit.cosCoeffs().size(), 3);
  EXPECT_EQ(fit.sinCoeffs().size(), 3);

  fit.points = {{0.1, 12.0}, {0.4, 12.5}, {0.7, 11.8}};  // five unknowns, three points
  fit.Fit(2);
  // Three points determine three of the five coefficients; the two without a pivot come out as
  // exact zeros, and the curve still passes through the points.
  int zeros = fit.constantTerm() == 0.0;
  for (int k = 0; k < 2; ++k) zeros += (fit.cosCoeffs()(k) == 0.0) + (fit.sinCoeffs()(k) == 0.0);
  EXPECT_EQ(zeros, 2);
  for (const auto& [x, y] : fit.points) EXPECT_NEAR(fit.Evaluate(x), y, 1e-9);
}

}  // namespace
