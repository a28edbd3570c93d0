#include "tools/comet_afrho.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double AfRhoAtRadius(double pixels, double k, double plateScale, double earthDistance, double f) {
  const double value =
      k / (std::tan(pixels * plateScale / 3600.0 * kDegree) * earthDistance * 149597870.7) * f *
      100000.0;
  return value < 0 ? 0.0 : value;
}

}  // namespace

AfRho ComputeAfRho(double aperture, double sunDistance, double earthDistance, double sunMagnitude,
                   double cometMagnitude, double plateScale) {
  const double n = aperture / (2.0 * plateScale);
  const double k = std::tan(plateScale / 3600.0 * kDegree) * earthDistance * 149597870.691;
  const double distances = 2.0 * earthDistance * sunDistance * 149597870.7;
  const double K = distances * distances;
  const double f = std::pow(2.512, sunMagnitude - cometMagnitude);
  AfRho r;
  r.rho = n * k;
  r.afRho = AfRhoAtRadius(n, K, plateScale, earthDistance, f);
  r.afRho10k = AfRhoAtRadius(10000.0 / k, K, plateScale, earthDistance, f);
  return r;
}

void InitCometCalcSettings(CometCalcSettings& s) {
  s = CometCalcSettings{};
}

void UpdateCometCalc(CometCalcSettings& s) {
  s.aperture = s.comaRadius * s.plateScale * 2.0;
  const AfRho r = ComputeAfRho(s.aperture, s.sunDistance, s.earthDistance, s.sunMagnitude,
                               s.cometMagnitude, s.plateScale);
  s.rho = r.rho;
  s.afRho = r.afRho;
  s.afRho10k = r.afRho10k;
}
