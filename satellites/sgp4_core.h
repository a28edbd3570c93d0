#pragma once
// The parts both propagators share: the epoch initialisation, the secular update of gravity
// and drag, and the final step from mean elements to a position.

#include <array>

#include "satellites/sgp4_satellite.h"
#include "satellites/sgp4_state.h"

namespace sgp4 {

// The Brouwer mean motion from the element set's mean motion (rad/min).
double BrouwerMeanMotion(double meanMotion, double eccentricity, double inclination);

// Epoch quantities, secular rates and drag coefficients; valid stays false for elements that
// cannot be propagated.
void InitCommon(const Sgp4Satellite& satellite, Sgp4State& state);

struct MeanElements {
  double a = 0, e = 0, i = 0, node = 0, argp = 0, m = 0;
};

// Secular gravity and drag at t minutes: argp, node and m, with the drag brackets.
struct SecularTerms {
  double argp = 0, node = 0, m = 0;
  double tempa = 0, tempe = 0, templ = 0;
};
SecularTerms SecularUpdate(const Sgp4State& state, double t);

// The short-period coefficients by the inclination that the final step uses.
struct PeriodicCoefficients {
  double xlcof = 0, aycof = 0, con41 = 0, x1mth2 = 0, x7thm1 = 0;
};
PeriodicCoefficients CoefficientsForInclination(double inclination);

// Long-period periodics, Kepler's equation and the short-period periodics. Returns 0, -4
// (with a position and a velocity in km per minute), or -1, -2, -6 (both zero).
int FinalStep(const MeanElements& mean, const PeriodicCoefficients& c,
              std::array<double, 3>& position, std::array<double, 3>& velocity);

}  // namespace sgp4
