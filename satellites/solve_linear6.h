#pragma once
// Six linear equations in six unknowns.

#include <array>

// Each row: six coefficients and the right-hand side. False unless the matrix has full rank
// (singular values counted above six machine epsilons of the largest) and all is finite.
bool SolveLinear6(const std::array<std::array<double, 7>, 6>& rows,
                  std::array<double, 6>& solution);
