#pragma once
// Geocentric positions of minor planets and comets on two-body orbits: no perturbations, no
// light-time, no parallax. Angles of elements are degrees in the J2000 ecliptic frame; epochs
// and perihelion times are TT.

// A UT date with the hour and its fraction.
struct OrbitDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  double hour = 0.0;
};

// Days from 2000 January 0.0 UT, integer parts truncating toward zero.
double OrbitDayNumber(const OrbitDate& date);

// TT - UT in seconds, fixed, as the solar algorithm takes it too.
inline constexpr double kFixedDeltaT = 64.797;
// The day number of a UT date moved to TT.
double OrbitDayNumberTt(const OrbitDate& date);

// The kinds of HeliocentricToGeocentric.
enum class OrbitKind {
  kMeanAnomaly = 0,  // minor planet: mean anomaly at an epoch
  kEllipticComet = 1,
  kParabolicComet = 2,
  kNearParabolicComet = 3,
  kHyperbolicComet = 4,
};

inline constexpr double kGaussianGravitationalConstant = 0.01720209895;
// The magnitude of objects that have none (comets).
inline constexpr double kNoMagnitude = 99.0;

struct HeliocentricOrbit {
  OrbitKind kind = OrbitKind::kMeanAnomaly;
  double absoluteMagnitude = 0.0;
  double meanAnomaly = 0.0;  // degrees: at the epoch (kind 0) or at the date (kind 1)
  double argumentOfPerihelion = 0.0;
  double ascendingNode = 0.0;
  double inclination = 0.0;
  double eccentricity = 0.0;
  double meanMotion = 0.0;     // degrees per day
  double semiMajorAxis = 0.0;  // AU
  double trueAnomaly = 0.0;    // radians, given for kinds 2 to 4
  double radius = 0.0;         // AU, given for kinds 2 to 4
  OrbitDate epoch;             // kind 0
};

struct OrbitPosition {
  double ra = 0.0;   // degrees, 0 to 360, J2000
  double dec = 0.0;  // degrees
  double magnitude = kNoMagnitude;
};

// The geocentric Sun in the J2000 ecliptic frame, AU, placed once for every object of a date.
struct OrbitSun {
  double distance = 0.0;
  double x = 0.0, y = 0.0, z = 0.0;
};

// sunDistance: the Sun's geocentric distance in AU; sunLongitude: its geocentric longitude in
// degrees on the mean ecliptic and equinox of date, where its latitude is taken as 0.
OrbitSun PlaceOrbitSun(const OrbitDate& date, double sunDistance, double sunLongitude);

// A position in AU.
struct OrbitVector {
  double x = 0.0, y = 0.0, z = 0.0;
};
double Length(const OrbitVector& v);

// The orbit's heliocentric position in the J2000 ecliptic frame at a TT day number.
OrbitVector HeliocentricPosition(const HeliocentricOrbit& orbit, double dayNumberTt);
// The J2000 ecliptic frame turned into the J2000 equatorial one.
OrbitVector EclipticToEquatorial(const OrbitVector& ecliptic);
OrbitVector EquatorialToEcliptic(const OrbitVector& equatorial);

// H at distances r from the Sun and delta from the observer, who is sunDistance from the Sun
// (AU), with the Lambert-sphere phase law.
double LambertSphereMagnitude(double h, double r, double delta, double sunDistance);

// withMagnitude false leaves the magnitude at kNoMagnitude.
OrbitPosition HeliocentricToGeocentric(const HeliocentricOrbit& orbit, const OrbitDate& date,
                                       const OrbitSun& sun, bool withMagnitude = true);
// The same with the Sun placed for this call.
OrbitPosition HeliocentricToGeocentric(const HeliocentricOrbit& orbit, const OrbitDate& date,
                                       double sunDistance, double sunLongitude);
