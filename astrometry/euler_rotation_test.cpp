#include "astrometry/euler_rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

std::array<double, 3> Apply(const Matrix3& m, std::array<double, 3> v) {
  return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
          m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

void ExpectNear(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
}

TEST(EulerRotationTest, AxisSequences) {
  const double half = std::numbers::pi / 2;
  const Matrix3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(BuildEulerRotationMatrix(0, 1, 2, 3), identity);
  // Equatorial to ecliptic: RA 90, Dec 0 lies at ecliptic latitude -obliquity, and the June
  // solstice point on the ecliptic.
  const double e = 0.40909280422232386;
  ExpectNear(Apply(BuildEulerRotationMatrix(1, e, 0, 0), {0, 1, 0}),
             {0, std::cos(e), -std::sin(e)});
  ExpectNear(Apply(BuildEulerRotationMatrix(1, e, 0, 0), {0, std::cos(e), std::sin(e)}), {0, 1, 0});
  // Axis 2 then axis 3, each applied from the left: x -> z -> z.
  ExpectNear(Apply(BuildEulerRotationMatrix(23, half, half, 0), {1, 0, 0}), {0, 0, 1});
  // 303 turns twice about axis 3 with the first two angles.
  ExpectNear(Apply(BuildEulerRotationMatrix(303, half, half, 5), {1, 0, 0}), {-1, 0, 0});
  ExpectNear(Apply(BuildEulerRotationMatrix(313, half, half, half), {1, 0, 0}),
             Apply(BuildEulerRotationMatrix(3, half, 0, 0),
                   Apply(BuildEulerRotationMatrix(1, half, 0, 0),
                         Apply(BuildEulerRotationMatrix(3, half, 0, 0), {1, 0, 0}))));
}

}  // namespace
