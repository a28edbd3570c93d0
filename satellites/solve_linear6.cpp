#include "satellites/solve_linear6.h"

#include <Eigen/SVD>
#include <cmath>

bool SolveLinear6(const std::array<std::array<double, 7>, 6>& rows,
                  std::array<double, 6>& solution) {
  Eigen::MatrixXd a(6, 6);
  Eigen::VectorXd b(6);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) a(i, j) = rows[i][j];
    b(i) = rows[i][6];
  }
  if (!a.allFinite() || !b.allFinite()) return false;
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
  if (svd.rank() != 6) return false;
  const Eigen::VectorXd x = svd.solve(b);
  for (int i = 0; i < 6; ++i) solution[i] = x(i);
  return true;
}
