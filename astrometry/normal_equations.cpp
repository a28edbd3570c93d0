/*
 * Sums weighted observations into a normal matrix and right-hand side, then solves by inverting
 * the matrix and multiplying by that side. Control runs from Solve through SolveNormalMatrix to
 * SolveInto, which calls the refined inversion, itself a plain inversion plus one correction. The
 * inner templates take the size as an int32_t or an integral_constant, so one body serves run-time
 * sizes and a fixed 5. They allocate nothing: callers hand in a work buffer that successive steps
 * reuse.
 */
#include "astrometry/normal_equations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

std::size_t Index(std::int32_t row, std::int32_t col, std::int32_t cols) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
         static_cast<std::size_t>(col);
}

// Row of the largest |a(j, c)| for j >= c, -1 when all are 0.
std::int32_t PivotRow(std::span<const double> a, std::int32_t c, std::int32_t n) {
  // A NaN fails the comparison below, so a column holding nothing but zeros and NaNs yields -1 as
  // well.
  std::int32_t pivot = -1;
  double best = 0.0;
  for (std::int32_t j = c; j < n; ++j) {
    const double v = std::fabs(a[Index(j, c, 2 * n)]);
    if (v > best) {
      best = v;
      pivot = j;
    }
  }
  return pivot;
}

// Gauss-Jordan on rows of width 2n that hold the matrix beside the identity; work needs 2n^2
// doubles. inverse is written only at the end, so a false return leaves it unchanged.
template <class Dim>
bool InvertInto(std::span<const double> matrix, Dim n, std::span<double> inverse,
                std::span<double> work) {
  const std::int32_t w = 2 * n;
  std::fill(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(n) * w, 0.0);
  for (std::int32_t r = 0; r < n; ++r) {
    for (std::int32_t c = 0; c < n; ++c) work[Index(r, c, w)] = matrix[Index(r, c, n)];
    work[Index(r, n + r, w)] = 1.0;
  }
  for (std::int32_t c = 0; c < n; ++c) {
    const std::int32_t pivot = PivotRow(work, c, n);
    // The test is for exact zeros, so a nearly singular matrix can still pass.
    if (pivot < 0) return false;
    if (pivot != c)
      for (std::int32_t k = 0; k < w; ++k)
        std::swap(work[Index(c, k, w)], work[Index(pivot, k, w)]);
    for (std::int32_t j = c + 1; j < n; ++j) {
      const double f = work[Index(j, c, w)] / work[Index(c, c, w)];
      for (std::int32_t k = 0; k < w; ++k) work[Index(j, k, w)] -= f * work[Index(c, k, w)];
    }
  }
  // The left half is upper triangular now and is only read from here on. Updating columns n and up
  // is enough, since clearing one column would not change the factors still to be used.
  for (std::int32_t i = n - 1; i >= 0; --i) {
    const double d = work[Index(i, i, w)];
    for (std::int32_t k = n; k < w; ++k) work[Index(i, k, w)] /= d;
    for (std::int32_t j = 0; j < i; ++j) {
      const double f = work[Index(j, i, w)];
      for (std::int32_t k = n; k < w; ++k) work[Index(j, k, w)] -= f * work[Index(i, k, w)];
    }
  }
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t c = 0; c < n; ++c) inverse[Index(r, c, n)] = work[Index(r, n + c, w)];
  return true;
}

// out = a times b, all n x n.
template <class Dim>
void MultiplySquare(std::span<double> out, std::span<const double> a, std::span<const double> b,
                    Dim n) {
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t c = 0; c < n; ++c) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < n; ++k) sum += a[Index(r, k, n)] * b[Index(k, c, n)];
      out[Index(r, c, n)] = sum;
    }
}

// The work space is free again after the inversion and is split into residual and correction.
// matrix must not overlap inverse, because it is read again once inverse is filled. For n = 1,
// matrix 4 and a first inverse of 0.24, the residual is -0.04, the correction -0.0096 and the
// result 0.2496, against an exact 0.25.
template <class Dim>
bool InvertRefinedInto(std::span<const double> matrix, Dim n, std::span<double> inverse,
                       std::span<double> work) {
  if (!InvertInto(matrix, n, inverse, work)) return false;
  const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  const std::span<double> mx = work.first(size), correction = work.subspan(size, size);
  MultiplySquare(mx, matrix, inverse, n);
  for (std::int32_t i = 0; i < n; ++i) mx[Index(i, i, n)] -= 1.0;
  MultiplySquare(correction, inverse, mx, n);
  for (std::size_t i = 0; i < size; ++i) inverse[i] -= correction[i];
  return true;
}

template <class Dim>
SolveStatus SolveInto(std::span<const double> matrix, std::span<const double> rhs,
                      std::span<double> solution, std::span<double> work, Dim n) {
  // The first n^2 doubles hold the inverse and the other 2n^2 are scratch for the inversion, which
  // is why kSolveWorkPerSquare is 3.
  const std::span<double> inverse = work.first(rhs.size() * rhs.size());
  if (!InvertRefinedInto(matrix, n, inverse, work.subspan(inverse.size())))
    return SolveStatus::kSingular;
  for (std::int32_t i = 0; i < n; ++i) {
    double sum = 0.0;
    // Runs down column i instead of along row i, which is the same product only because a normal
    // matrix, and so its inverse, is symmetric.
    for (std::int32_t k = 0; k < n; ++k) sum += inverse[Index(k, i, n)] * rhs[k];
    solution[i] = sum;
  }
  return SolveStatus::kSolved;
}

}  // namespace

NormalEquations::NormalEquations(std::int32_t parameters)
    : n_(parameters),
      matrix_(static_cast<std::size_t>(parameters) * static_cast<std::size_t>(parameters)),
      rhs_(static_cast<std::size_t>(parameters)) {}

void NormalEquations::AddObservation(double residual, double weight,
                                     std::span<const double> derivatives) {
  // The weight scales residual and derivatives alike, so it enters squared: weight 2 counts like
  // four equal observations of weight 1.
  const double w2 = weight * weight;
  for (std::int32_t i = 0; i < n_; ++i) {
    rhs_[i] += w2 * derivatives[i] * residual;
    for (std::int32_t k = 0; k < n_; ++k)
      matrix_[Index(k, i, n_)] += w2 * derivatives[i] * derivatives[k];
  }
  ++observations_;
}

SolveStatus NormalEquations::Solve(std::span<double> solution) const {
  // Enough observations need not be independent; repeated ones get past this check and can end as
  // kSingular.
  if (observations_ < n_) return SolveStatus::kTooFewObservations;
  std::vector<double> work(kSolveWorkPerSquare * matrix_.size());
  return SolveNormalMatrix(matrix_, rhs_, solution, work);
}

SolveStatus SolveNormalMatrix(std::span<const double> matrix, std::span<const double> rhs,
                              std::span<double> solution, std::span<double> work) {
  // The PSF fit's size, unrolled.
  if (rhs.size() == 5)
    return SolveInto(matrix, rhs, solution, work, std::integral_constant<std::int32_t, 5>{});
  return SolveInto(matrix, rhs, solution, work, static_cast<std::int32_t>(rhs.size()));
}

namespace {

// The inverse from invert(matrix, n, inverse, work) in vectors of its own.
template <class Invert>
std::optional<std::vector<double>> InvertedCopy(std::span<const double> matrix, std::int32_t n,
                                                Invert invert) {
  // matrix may be longer than n^2, in which case the leading values are used.
  if (n <= 0 || matrix.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
    return std::nullopt;
  std::vector<double> inverse(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  std::vector<double> work(2 * inverse.size());
  if (!invert(matrix, n, inverse, work)) return std::nullopt;
  return inverse;
}

}  // namespace

std::optional<std::vector<double>> InvertMatrix(std::span<const double> matrix, std::int32_t n) {
  return InvertedCopy(matrix, n, InvertInto<std::int32_t>);
}

std::optional<std::vector<double>> InvertMatrixRefined(std::span<const double> matrix,
                                                       std::int32_t n) {
  return InvertedCopy(matrix, n, InvertRefinedInto<std::int32_t>);
}

// out must not overlap a or b, since its cells are written while the inputs are still being read.
void MultiplyMatrices(std::span<double> out, std::span<const double> a, std::int32_t aCols,
                      std::int32_t aRows, std::span<const double> b, std::int32_t bCols) {
  for (std::int32_t r = 0; r < aRows; ++r)
    for (std::int32_t c = 0; c < bCols; ++c) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < aCols; ++k) sum += a[Index(r, k, aCols)] * b[Index(k, c, bCols)];
      out[Index(r, c, bCols)] = sum;
    }
}
