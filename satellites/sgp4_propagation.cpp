// SelectModel and the init and propagate operations of SGP4 and SDP4.
#include <cmath>
#include <optional>

#include "satellites/observer_position.h"
#include "satellites/sdp4_deep_space.h"
#include "satellites/sgp4_constants.h"
#include "satellites/sgp4_core.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/sgp4_state.h"
#include "satellites/state_vector_orbit.h"

using namespace sgp4;

namespace {

// The mean elements in the final step's form, angles reduced.
MeanElements Reduce(double am, double em, double inclination, double node, double argp, double m) {
  const double xlm = std::fmod(m + argp + node, kTwoPi);
  MeanElements mean;
  mean.a = am;
  mean.e = em;
  mean.i = inclination;
  mean.node = std::fmod(node, kTwoPi);
  mean.argp = std::fmod(argp, kTwoPi);
  mean.m = std::fmod(xlm - mean.argp - mean.node, kTwoPi);
  return mean;
}

// The drag bracket carries its sign into the semi-major axis.
double SemiMajorAxis(double meanMotion, double tempa) {
  return std::pow(kKe / meanMotion, kTwoThirds) * tempa * std::fabs(tempa);
}

// The mean eccentricity after the drag terms, at least 1e-6; nothing when the drag model has
// driven it out of range (below -0.001 or to 1 and above).
std::optional<double> DraggedEccentricity(double e, double tempe) {
  const double em = e - tempe;
  if (!(em < 1.0) || em < -0.001) return std::nullopt;
  return std::fmax(em, 1.0e-6);
}

}  // namespace

int Sgp4Satellite::SelectModel() const {
  if (ephemerisType == 'H') return 1;
  if (!(meanMotion > 0.0) || eccentricity > 1.0 || eccentricity < 0.0) return -1;
  if (ephemerisType == '2' || ephemerisType == '4') return 0;
  if (ephemerisType == '3' || ephemerisType == '5') return 1;
  const double n = BrouwerMeanMotion(meanMotion, eccentricity, inclination);
  return kTwoPi / n >= kDeepSpacePeriod ? 1 : 0;
}

void Sgp4Satellite::InitNearEarth(Sgp4State& state) const {
  InitCommon(*this, state);
}

int Sgp4Satellite::PropagateNearEarth(double minutes, Sgp4State& state,
                                      std::array<double, 3>& position) const {
  position = {0.0, 0.0, 0.0};
  state.velocity = {0.0, 0.0, 0.0};
  if (!state.valid) return kSgp4NearlyParabolic;
  const SecularTerms sec = SecularUpdate(state, minutes);
  const double am = SemiMajorAxis(state.n0, sec.tempa);
  const std::optional<double> em = DraggedEccentricity(state.e0, sec.tempe);
  if (!em) return kSgp4NearlyParabolic;
  const MeanElements mean =
      Reduce(am, *em, state.i0, sec.node, sec.argp, sec.m + state.n0 * sec.templ);
  PeriodicCoefficients c;
  c.xlcof = state.xlcof;
  c.aycof = state.aycof;
  c.con41 = state.con41;
  c.x1mth2 = state.x1mth2;
  c.x7thm1 = state.x7thm1;
  return FinalStep(mean, c, position, state.velocity);
}

void Sgp4Satellite::InitDeepSpace(Sgp4State& state) const {
  if (ephemerisType == 'H') {
    InitStateVector(*this, state);
    return;
  }
  InitCommon(*this, state);
  if (!state.valid) return;
  state.gsto = Sgp4SiderealTime(epoch);
  InitLunarSolar(state);
}

int Sgp4Satellite::PropagateDeepSpace(double minutes, Sgp4State& state,
                                      std::array<double, 3>& position, SunMoonCache& cache) const {
  if (state.stateVector) return PropagateStateVector(minutes, state, position, cache);
  position = {0.0, 0.0, 0.0};
  state.velocity = {0.0, 0.0, 0.0};
  if (!state.valid) return kSgp4NearlyParabolic;
  const SecularTerms sec = SecularUpdate(state, minutes);
  DeepSecular mean{state.e0, state.i0, sec.argp, sec.node, sec.m, state.n0};
  if (!ApplyDeepSecular(state, minutes, mean)) return kSgp4TimeOutOfRange;
  if (mean.n <= 0.0) return kSgp4NegativeMeanMotion;
  const double am = SemiMajorAxis(mean.n, sec.tempa);
  const std::optional<double> em = DraggedEccentricity(mean.e, sec.tempe);
  if (!em) return kSgp4NearlyParabolic;
  const MeanElements reduced =
      Reduce(am, *em, mean.i, mean.node, mean.argp, mean.m + state.n0 * sec.templ);
  DeepSecular periodic{reduced.e, reduced.i, reduced.argp, reduced.node, reduced.m, mean.n};
  ApplyLunarSolarPeriodics(state, minutes, periodic);
  if (periodic.i < 0.0) {
    periodic.i = -periodic.i;
    periodic.node += kPi;
    periodic.argp -= kPi;
  }
  MeanElements final = reduced;
  final.e = periodic.e;
  final.i = periodic.i;
  final.node = periodic.node;
  final.argp = periodic.argp;
  final.m = periodic.m;
  return FinalStep(final, CoefficientsForInclination(periodic.i), position, state.velocity);
}

bool Sgp4Satellite::InitSelectedModel(Sgp4State& state) const {
  const bool deep = SelectModel() != 0;
  deep ? InitDeepSpace(state) : InitNearEarth(state);
  return deep;
}

int Sgp4Satellite::Propagate(double minutes, std::array<double, 3>& position) const {
  Sgp4State state;
  if (SelectModel() != 0) {
    SunMoonCache cache;
    InitDeepSpace(state);
    return PropagateDeepSpace(minutes, state, position, cache);
  }
  InitNearEarth(state);
  return PropagateNearEarth(minutes, state, position);
}
