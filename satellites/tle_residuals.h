#pragma once
// How well an element set fits satellite observations.

#include <array>
#include <span>
#include <vector>

#include "satellites/sgp4_satellite.h"
#include "satellites/tle_fit_observation.h"

// Where the element set puts the satellite at jd seen from observer (km, propagator frame):
// ra and dec in degrees, J2000, as Sgp4Satellite::ComputeTopocentric reduces them; temeToJ2000
// is TemeToJ2000 at jd. False (both zero) when the propagation fails.
bool ModelRaDec(const Sgp4Satellite& satellite, double jd, const std::array<double, 3>& observer,
                const PrecessionMatrix& temeToJ2000, double& ra, double& dec);

// The RMSE of an element set whose propagation fails.
inline constexpr double kFailedTleRms = 100000;

// TemeToJ2000 at each observation's time, computed once for a fit that evaluates the same
// observations many times.
std::vector<PrecessionMatrix> ObservationFrames(std::span<const TleFitObservation> observations);

// The root mean square of the angular separations between the observations and the model, in
// degrees; 100000 when a propagation fails; 0 for no observations. With a progress sink, one
// line per observation (wParam 1): number, right-ascension and declination residuals in
// arcseconds and the observation's text. observerPositions parallels observations, and so do
// frames (ObservationFrames) unless empty: then they are computed.
double TleRmsResidual(const TleFitProgress& progress, const Sgp4Satellite& satellite,
                      std::span<const TleFitObservation> observations,
                      std::span<const std::array<double, 3>> observerPositions,
                      std::span<const PrecessionMatrix> frames = {});
