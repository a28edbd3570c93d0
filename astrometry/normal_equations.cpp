#include "astrometry/normal_equations.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

std::size_t Index(std::int32_t row, std::int32_t col, std::int32_t cols) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
         static_cast<std::size_t>(col);
}

// Row of the largest |a(j, c)| for j >= c, -1 when all are 0.
std::int32_t PivotRow(const std::vector<double>& a, std::int32_t c, std::int32_t n) {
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

}  // namespace

NormalEquations::NormalEquations(std::int32_t parameters)
    : n_(parameters),
      matrix_(static_cast<std::size_t>(parameters) * static_cast<std::size_t>(parameters)),
      rhs_(static_cast<std::size_t>(parameters)) {}

void NormalEquations::AddObservation(double residual, double weight,
                                     std::span<const double> derivatives) {
  const double w2 = weight * weight;
  for (std::int32_t i = 0; i < n_; ++i) {
    rhs_[i] += w2 * derivatives[i] * residual;
    for (std::int32_t k = 0; k < n_; ++k)
      matrix_[Index(k, i, n_)] += w2 * derivatives[i] * derivatives[k];
  }
  ++observations_;
}

SolveStatus NormalEquations::Solve(std::span<double> solution) const {
  if (observations_ < n_) return SolveStatus::kTooFewObservations;
  const auto inverse = InvertMatrixRefined(matrix_, n_);
  if (!inverse) return SolveStatus::kSingular;
  for (std::int32_t i = 0; i < n_; ++i) {
    double sum = 0.0;
    for (std::int32_t k = 0; k < n_; ++k) sum += (*inverse)[Index(k, i, n_)] * rhs_[k];
    solution[i] = sum;
  }
  return SolveStatus::kSolved;
}

std::optional<std::vector<double>> InvertMatrix(std::span<const double> matrix, std::int32_t n) {
  if (n <= 0 || matrix.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
    return std::nullopt;
  const std::int32_t w = 2 * n;
  std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(w));
  for (std::int32_t r = 0; r < n; ++r) {
    for (std::int32_t c = 0; c < n; ++c) a[Index(r, c, w)] = matrix[Index(r, c, n)];
    a[Index(r, n + r, w)] = 1.0;
  }
  for (std::int32_t c = 0; c < n; ++c) {
    const std::int32_t pivot = PivotRow(a, c, n);
    if (pivot < 0) return std::nullopt;
    if (pivot != c)
      for (std::int32_t k = 0; k < w; ++k) std::swap(a[Index(c, k, w)], a[Index(pivot, k, w)]);
    for (std::int32_t j = c + 1; j < n; ++j) {
      const double f = a[Index(j, c, w)] / a[Index(c, c, w)];
      for (std::int32_t k = 0; k < w; ++k) a[Index(j, k, w)] -= f * a[Index(c, k, w)];
    }
  }
  for (std::int32_t i = n - 1; i >= 0; --i) {
    const double d = a[Index(i, i, w)];
    for (std::int32_t k = n; k < w; ++k) a[Index(i, k, w)] /= d;
    for (std::int32_t j = 0; j < i; ++j) {
      const double f = a[Index(j, i, w)];
      for (std::int32_t k = n; k < w; ++k) a[Index(j, k, w)] -= f * a[Index(i, k, w)];
    }
  }
  std::vector<double> inverse(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t c = 0; c < n; ++c) inverse[Index(r, c, n)] = a[Index(r, n + c, w)];
  return inverse;
}

std::optional<std::vector<double>> InvertMatrixRefined(std::span<const double> matrix,
                                                       std::int32_t n) {
  auto x = InvertMatrix(matrix, n);
  if (!x) return std::nullopt;
  const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  std::vector<double> mx(size);
  MultiplyMatrices(mx, matrix, n, n, *x, n);
  for (std::int32_t i = 0; i < n; ++i) mx[Index(i, i, n)] -= 1.0;
  std::vector<double> correction(size);
  MultiplyMatrices(correction, *x, n, n, mx, n);
  for (std::size_t i = 0; i < size; ++i) (*x)[i] -= correction[i];
  return x;
}

void MultiplyMatrices(std::span<double> out, std::span<const double> a, std::int32_t aCols,
                      std::int32_t aRows, std::span<const double> b, std::int32_t bCols) {
  for (std::int32_t r = 0; r < aRows; ++r)
    for (std::int32_t c = 0; c < bCols; ++c) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < aCols; ++k) sum += a[Index(r, k, aCols)] * b[Index(k, c, bCols)];
      out[Index(r, c, bCols)] = sum;
    }
}
