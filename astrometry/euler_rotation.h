#pragma once
// A rotation matrix from a sequence of axis rotations (313: axis 3, then 1, then 3).

#include <array>
#include <cstdint>

using Matrix3 = std::array<double, 9>;  // row-major

// axes: up to three decimal digits, most significant first, each 1, 2 or 3 (any other non-zero
// digit counts as 3, a zero digit is skipped); the j-th axis turns by the j-th angle
// (radians). Each rotation multiplies the matrix from the left. Only the three lowest digits
// of |axes| count.
Matrix3 BuildEulerRotationMatrix(std::int32_t axes, double angle1, double angle2, double angle3);
