#include "foundation/orbit_record.h"

#include <cmath>
#include <numbers>

#include "foundation/kepler_solver.h"

namespace {

constexpr double kDaysPerRevolutionAtOneAu = 365.2568984;
constexpr double kParabolicTolerance = 1e-7;
constexpr double kNearParabolicLow = 0.98;
constexpr double kNearParabolicHigh = 1.02;

// Barker's equation: tan(v/2) of a parabola t days after perihelion.
KeplerSolution ParabolicAnomaly(double q, double t) {
  const double k = kGaussianGravitationalConstant;
  const double w = 1.5 * (k / std::numbers::sqrt2) * t / std::pow(q, 1.5);
  const double root = std::sqrt(w * w + 1.0);
  const double s = std::cbrt(root + w) - std::cbrt(root - w);
  return {2.0 * std::atan(s), q * (1.0 + s * s), 0};
}

// Close to e = 1 the orbit is solved exactly as the ellipse or hyperbola it is.
KeplerSolution NearParabolicAnomaly(double q, double e, double t) {
  const double a = q / (1.0 - e);
  const double m = kGaussianGravitationalConstant * t / std::pow(std::abs(a), 1.5);
  return e < 1.0 ? SolveKepler(m, e, a) : SolveHyperbolicKepler(m, e, a);
}

OrbitRecordPosition ToRecordPosition(const OrbitPosition& p) {
  OrbitRecordPosition result{p.ra, p.dec, p.magnitude, true};
  if (std::isnan(result.ra) || std::isnan(result.dec)) result.found = false;
  return result;
}

}  // namespace

OrbitKind CometOrbitKind(double e) {
  if (e < kNearParabolicLow) return OrbitKind::kEllipticComet;
  if (std::abs(1.0 - e) < kParabolicTolerance) return OrbitKind::kParabolicComet;
  if (e <= kNearParabolicHigh) return OrbitKind::kNearParabolicComet;
  return OrbitKind::kHyperbolicComet;
}

OrbitRecordPosition OrbitRecord::ComputePosition(const OrbitDate& date, double sunDistance,
                                                 double sunLongitude) {
  return ComputePosition(date, PlaceOrbitSun(date, sunDistance, sunLongitude));
}

OrbitRecordPosition OrbitRecord::ComputeCometPosition(const OrbitDate& date, double sunDistance,
                                                      double sunLongitude) {
  return ComputeCometPosition(date, PlaceOrbitSun(date, sunDistance, sunLongitude));
}

std::optional<HeliocentricOrbit> OrbitRecord::OrbitAt(double dayNumberTt) {
  switch (elementType) {
    case kElementsMpcorb:
    case kElementsCustom:
    case kElementsVariant: {
      HeliocentricOrbit orbit;
      orbit.kind = OrbitKind::kMeanAnomaly;
      orbit.absoluteMagnitude = absoluteMagnitude;
      orbit.meanAnomaly = meanAnomaly;
      orbit.argumentOfPerihelion = argumentOfPerihelion;
      orbit.ascendingNode = ascendingNode;
      orbit.inclination = inclination;
      orbit.eccentricity = eccentricity;
      orbit.meanMotion = meanMotion;
      orbit.semiMajorAxis = semiMajorAxis;
      orbit.epoch = {epochYear, epochMonth, epochDay, 0.0};
      return orbit;
    }
    case kElementsComet:
      return CometOrbitAt(dayNumberTt);
    default:
      return std::nullopt;
  }
}

std::optional<OrbitVector> OrbitRecord::HeliocentricAt(double dayNumberTt) {
  const std::optional<HeliocentricOrbit> orbit = OrbitAt(dayNumberTt);
  if (!orbit) return std::nullopt;
  return HeliocentricPosition(*orbit, dayNumberTt);
}

OrbitRecordPosition OrbitRecord::ComputePosition(const OrbitDate& date, const OrbitSun& sun,
                                                 bool withMagnitude) {
  const std::optional<HeliocentricOrbit> orbit = OrbitAt(OrbitDayNumberTt(date));
  if (!orbit) return {};
  return ToRecordPosition(HeliocentricToGeocentric(*orbit, date, sun, withMagnitude));
}

OrbitRecordPosition OrbitRecord::ComputeCometPosition(const OrbitDate& date, const OrbitSun& sun) {
  const std::optional<HeliocentricOrbit> orbit = CometOrbitAt(OrbitDayNumberTt(date));
  if (!orbit) return {};
  return ToRecordPosition(HeliocentricToGeocentric(*orbit, date, sun));
}

std::optional<HeliocentricOrbit> OrbitRecord::CometOrbitAt(double dayNumberTt) {
  if (epochYear < kFirstCometEpochYear) return std::nullopt;
  meanAnomaly = 0.0;
  meanMotion = 0.0;
  const double t = dayNumberTt - OrbitDayNumber({perihelionYear, perihelionMonth, perihelionDay,
                                                 perihelionHours});
  const double q = perihelionDistance;
  const double e = eccentricity;

  HeliocentricOrbit orbit;
  orbit.kind = CometOrbitKind(e);
  orbit.absoluteMagnitude = absoluteMagnitude;
  orbit.argumentOfPerihelion = argumentOfPerihelion;
  orbit.ascendingNode = ascendingNode;
  orbit.inclination = inclination;
  orbit.eccentricity = e;
  KeplerSolution anomaly;
  switch (orbit.kind) {
    case OrbitKind::kEllipticComet: {
      semiMajorAxis = q / (1.0 - e);
      const double period = std::pow(semiMajorAxis, 1.5) * kDaysPerRevolutionAtOneAu;
      meanMotion = 360.0 / period;
      meanAnomaly = t * 360.0 / period;
      orbit.meanAnomaly = meanAnomaly;
      orbit.meanMotion = meanMotion;
      orbit.semiMajorAxis = semiMajorAxis;
      break;
    }
    case OrbitKind::kParabolicComet:
      anomaly = ParabolicAnomaly(q, t);
      break;
    case OrbitKind::kNearParabolicComet:
      anomaly = NearParabolicAnomaly(q, e, t);
      break;
    default: {
      semiMajorAxis = q / (1.0 - e);
      const double m = kGaussianGravitationalConstant * t / std::pow(-semiMajorAxis, 1.5);
      anomaly = SolveHyperbolicKepler(m, e, semiMajorAxis);
      break;
    }
  }
  orbit.trueAnomaly = anomaly.trueAnomaly;
  orbit.radius = anomaly.radius;
  return orbit;
}
