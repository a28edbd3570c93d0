#pragma once
// One two-line element set as its fields; the propagators build their state from it anew for
// every propagation.
//
// Units: the propagators take minutes since the epoch and give kilometres, geocentric, in the
// frame of SGP4 results (true equator, mean equinox of date). ComputeTopocentric takes a UTC
// Julian Date and gives ra and dec in degrees (J2000), the range in km, the rate in arcminutes
// per hour (the same number as arcseconds per minute) and the position angle in degrees.

#include <array>
#include <cstdint>
#include <optional>

#include "satellites/topocentric_reductions.h"
#include "satellites/topocentric_types.h"

struct Sgp4State;
struct SunMoonCache;

// Results of the propagate operations; 0 and kSgp4WarnBelowSurface are usable positions.
inline constexpr int kSgp4Ok = 0;
inline constexpr int kSgp4NearlyParabolic = -1;
inline constexpr int kSgp4NegativeSemiMajorAxis = -2;
inline constexpr int kSgp4WarnBelowSurface = -4;
inline constexpr int kSgp4NegativeMeanMotion = -5;
inline constexpr int kSgp4KeplerNoConvergence = -6;
// A resonant deep-space orbit asked for a time too far from its epoch to integrate.
inline constexpr int kSgp4TimeOutOfRange = -7;

struct Sgp4Satellite {
  double epoch = 0.0;          // Julian Date, UTC
  double ndot = 0.0;           // radians per minute squared
  double nddot = 0.0;          // radians per minute cubed
  double bstar = 0.0;          // inverse Earth radii
  double inclination = 0.0;    // radians
  double ascendingNode = 0.0;  // radians
  double eccentricity = 0.0;
  double argPerigee = 0.0;   // radians
  double meanAnomaly = 0.0;  // radians
  double meanMotion = 0.0;   // radians per minute
  std::int32_t catalogNumber = 0;
  std::int32_t elementSetNumber = 0;
  std::int32_t revolutionNumber = 0;
  char classification = 0;
  char ephemerisType = 0;
  std::array<char, 9> designator{};  // line 1 columns 10 to 17 as written, NUL-terminated

  // 1 deep space (SDP4, and state vectors of type 'H'), 0 near Earth (SGP4), -1 invalid.
  int SelectModel() const;
  void InitNearEarth(Sgp4State& state) const;
  int PropagateNearEarth(double minutes, Sgp4State& state, std::array<double, 3>& position) const;
  void InitDeepSpace(Sgp4State& state) const;
  // cache: the caller's Sun and Moon, used by type 'H' only.
  int PropagateDeepSpace(double minutes, Sgp4State& state, std::array<double, 3>& position,
                         SunMoonCache& cache) const;
  // SelectModel, the matching init and propagate; minutes since the epoch.
  int Propagate(double minutes, std::array<double, 3>& position) const;
  // Propagate's init alone; true for the deep-space model. A caller that propagates one element
  // set to many times makes the state once and starts each propagation from a copy of it.
  bool InitSelectedModel(Sgp4State& state) const;

  // Where the observer sees the satellite at jd. observerPosition (km, propagator frame) and
  // lonLat come from ObserverGeocentricPosition at jd; observerPositionLater is the observer at
  // jd + 1e-5 day, or null: then inShadow, altAz, rate and positionAngle stay zero. False when
  // the propagation fails (every output zero) or when there is no active site (every output
  // filled). activeSite is the site for the Moon's altitude.
  bool ComputeTopocentric(double jd, const std::array<double, 3>& observerPosition,
                          const std::array<double, 3>* observerPositionLater,
                          std::array<double, 3>& satellitePosition, const ObserverLonLat& lonLat,
                          double& ra, double& dec, double& range, std::uint8_t& inShadow,
                          TopocentricAltAz& altAz, double& rate, double& positionAngle,
                          const std::optional<ObserverSite>& activeSite) const;
  // ra and dec of ComputeTopocentric alone, the propagator's frame turned by temeToJ2000
  // (TemeToJ2000 at jd), for the fits that see the same times again and again. False (both
  // zero) when the propagation fails.
  bool TopocentricRaDec(double jd, const std::array<double, 3>& observerPosition,
                        const PrecessionMatrix& temeToJ2000, double& ra, double& dec) const;
  // The same from a copy of initial, which InitSelectedModel made (deep its result).
  bool TopocentricRaDec(const Sgp4State& initial, bool deep, double jd,
                        const std::array<double, 3>& observerPosition,
                        const PrecessionMatrix& temeToJ2000, double& ra, double& dec) const;
};
