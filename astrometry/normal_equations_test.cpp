/*
 * Checks inversion, multiplication and the weighted solve on small systems whose answers can be
 * worked out by hand.
 */
#include "astrometry/normal_equations.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(NormalEquationsTest, InversionTimesMatrixIsIdentity) {
  // A zero leading element needs the row swap.
  const std::array<double, 9> m = {0, 2, 1, 1, 1, 0, 3, 0, 4};
  for (const auto& inverse : {InvertMatrix(m, 3), InvertMatrixRefined(m, 3)}) {
    ASSERT_TRUE(inverse);
    std::array<double, 9> product{};
    MultiplyMatrices(product, m, 3, 3, *inverse, 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(product[r * 3 + c], r == c ? 1 : 0, 1e-12);
  }
  // The second row is twice the first. After the row swap the factor is 0.5 and 2 - 0.5 * 4 leaves
  // exactly 0, so no pivot remains.
  const std::array<double, 4> singular = {1, 2, 2, 4};
  EXPECT_FALSE(InvertMatrix(singular, 2));
  EXPECT_FALSE(InvertMatrixRefined(singular, 2));
}

TEST(NormalEquationsTest, MultipliesRectangularMatrices) {
  const std::array<double, 6> a = {1, 2, 3, 4, 5, 6};  // 2 x 3
  const std::array<double, 3> b = {1, 0, -1};          // 3 x 1
  std::array<double, 2> out{};
  // The column count of a, 3, comes before its row count, 2. The rows give 1 - 3 and 4 - 6.
  MultiplyMatrices(out, a, 3, 2, b, 1);
  EXPECT_EQ(out, (std::array<double, 2>{-2, -2}));
}

TEST(NormalEquationsTest, SolvesWeightedLineAndCountsObservations) {
  // y = 3 + 2x, with one outlier weighted down to nothing.
  NormalEquations line(2);
  std::array<double, 2> solution{};
  for (double x : {0.0, 1.0, 2.0, 5.0}) {
    if (line.Observations() < 2) {
      EXPECT_EQ(line.Solve(solution), SolveStatus::kTooFewObservations);
    }
    line.AddObservation(3 + 2 * x, 1.0, std::array<double, 2>{1, x});
  }
  // The line gives 17 at x = 7; weight 0 keeps the 100 out of the sums.
  line.AddObservation(100, 0.0, std::array<double, 2>{1, 7});
  ASSERT_EQ(line.Solve(solution), SolveStatus::kSolved);
  EXPECT_NEAR(solution[0], 3, 1e-9);
  EXPECT_NEAR(solution[1], 2, 1e-9);

  NormalEquations five(5);
  for (int i = 0; i < 4; ++i) five.AddObservation(1, 1, std::array<double, 5>{1, 1, 1, 1, 1});
  std::array<double, 5> s{};
  EXPECT_EQ(five.Solve(s), SolveStatus::kTooFewObservations);
  // The count reaches 5, but the matrix is all fives, so eliminating the first column leaves no
  // pivot for the second.
  five.AddObservation(1, 1, std::array<double, 5>{1, 1, 1, 1, 1});
  EXPECT_EQ(five.Solve(s), SolveStatus::kSingular);
}

}  // namespace
