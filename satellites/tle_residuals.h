#pragma once
// How well an element set fits satellite observations.

#include <array>
#include <span>

#include "satellites/sgp4_satellite.h"
#include "satellites/tle_fit_observation.h"

// Where the element set puts the satellite at jd seen from observer (km, propagator frame):
// ra and dec in degrees, J2000, as Sgp4Satellite::ComputeTopocentric reduces them. False (both
// zero) when the propagation fails.
bool ModelRaDec(const Sgp4Satellite& satellite, double jd, const std::array<double, 3>& observer,
                double& ra, double& dec);

// The root mean square of the angular separations between the observations and the model, in
// degrees; 100000 when a propagation fails; 0 for no observations. With a progress sink, one
// line per observation (wParam 1): number, right-ascension and declination residuals in
// arcseconds and the observation's text. observerPositions parallels observations.
double TleRmsResidual(const TleFitProgress& progress, const Sgp4Satellite& satellite,
                      std::span<const TleFitObservation> observations,
                      std::span<const std::array<double, 3>> observerPositions);
