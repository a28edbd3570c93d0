#pragma once
// The processor's grid search four grid points at a time, one per lane of the 256-bit vector
// unit (AVX2 with FMA, chosen at run time): each lane's near-Earth propagation, J2000 reduction
// and RMSE as TleRmsResidual computes them, within rounding.

#include <array>
#include <span>
#include <vector>

#include "satellites/custom_fit_settings.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/tle_fit_observation.h"

inline constexpr int kGridLanes = 4;

// What the lanes take of one observation, computed once per search.
struct GridLaneObservation {
  double minutes = 0;  // since the template's epoch
  double ra = 0;       // degrees
  double dec = 0;      // radians, with its sine and cosine
  double sinDec = 0, cosDec = 0;
  std::array<double, 3> aberration{};  // AnnualAberrationTerms at the time
  std::array<double, 3> observer{};
  PrecessionMatrix frame{};  // TemeToJ2000 at the time
};

// frames: ObservationFrames of the observations.
std::vector<GridLaneObservation> GridLaneObservations(
    const Sgp4Satellite& templateTle, std::span<const TleFitObservation> observations,
    std::span<const std::array<double, 3>> observerPositions,
    std::span<const PrecessionMatrix> frames);

// Whether this processor has the vector unit the lanes need.
bool GridLanesSupported();

using GridLaneValues = std::array<std::array<double, kGridElementCount>, kGridLanes>;

// The RMSEs (degrees) of four copies of the template with their six grid elements replaced by
// values[lane]. Returns the lanes it scored, bit k for lane k: those SGP4 propagates near the
// Earth; the others (deep space, elements that cannot be propagated) are TleRmsResidual's.
unsigned GridRmsFourLanes(const Sgp4Satellite& templateTle, const GridLaneValues& values,
                          std::span<const GridLaneObservation> observations,
                          std::array<double, kGridLanes>& rms);
