#pragma once
// The least-squares machinery shared by the PSF fit and the plate fit: an accumulator of normal
// equations and the Gauss-Jordan inversion behind its solve. Matrices are row-major doubles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class SolveStatus { kSolved, kTooFewObservations, kSingular };

class NormalEquations {
 public:
  explicit NormalEquations(std::int32_t parameters);

  // derivatives holds one value per parameter.
  void AddObservation(double residual, double weight, std::span<const double> derivatives);
  // solution holds one value per parameter.
  SolveStatus Solve(std::span<double> solution) const;
  std::int32_t Observations() const { return observations_; }

 private:
  std::int32_t n_;
  std::int32_t observations_ = 0;
  std::vector<double> matrix_;
  std::vector<double> rhs_;
};

// Doubles of work a solve of n parameters needs, per n x n.
inline constexpr std::size_t kSolveWorkPerSquare = 3;
// The solve of the n x n normal matrix with n = rhs.size(), without allocating: work holds at
// least kSolveWorkPerSquare n^2 doubles.
SolveStatus SolveNormalMatrix(std::span<const double> matrix, std::span<const double> rhs,
                              std::span<double> solution, std::span<double> work);
std::optional<std::vector<double>> InvertMatrix(std::span<const double> matrix, std::int32_t n);
// One refinement step X - X(MX - I) after the plain inversion.
std::optional<std::vector<double>> InvertMatrixRefined(std::span<const double> matrix,
                                                       std::int32_t n);
// out (aRows x bCols) = a (aRows x aCols) times b (aCols x bCols).
void MultiplyMatrices(std::span<double> out, std::span<const double> a, std::int32_t aCols,
                      std::int32_t aRows, std::span<const double> b, std::int32_t bCols);
