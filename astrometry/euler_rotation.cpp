#include "astrometry/euler_rotation.h"

#include <cmath>
#include <cstdlib>

namespace {

Matrix3 Elementary(int axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  if (axis == 1) return {1, 0, 0, 0, c, s, 0, -s, c};
  if (axis == 2) return {c, 0, -s, 0, 1, 0, s, 0, c};
  return {c, s, 0, -s, c, 0, 0, 0, 1};
}

Matrix3 Multiply(const Matrix3& left, const Matrix3& right) {
  Matrix3 out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) out[r * 3 + c] += left[r * 3 + k] * right[k * 3 + c];
  return out;
}

}  // namespace

Matrix3 BuildEulerRotationMatrix(std::int32_t axes, double angle1, double angle2, double angle3) {
  const std::array<double, 3> angles = {angle1, angle2, angle3};
  const std::int64_t digits = std::llabs(static_cast<std::int64_t>(axes)) % 1000;
  Matrix3 matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::size_t used = 0;
  for (std::int64_t scale = 100; scale > 0; scale /= 10) {
    const int digit = static_cast<int>(digits / scale % 10);
    if (digit == 0) continue;
    matrix = Multiply(Elementary(digit, angles[used++]), matrix);
  }
  return matrix;
}
