#pragma once
// Element sets of ephemeris type 'H': a geocentric state vector integrated under the Earth's,
// the Sun's and the Moon's attraction.

#include <array>

#include "satellites/sgp4_satellite.h"
#include "satellites/sgp4_state.h"

namespace sgp4 {

// inclination, ascendingNode, eccentricity: position in metres; argPerigee, meanAnomaly,
// meanMotion: velocity in metres per second; both on the equator.
void InitStateVector(const Sgp4Satellite& satellite, Sgp4State& state);
// Position in km; the velocity (km per minute) goes to the state. Always 0.
int PropagateStateVector(double minutes, Sgp4State& state, std::array<double, 3>& position,
                         SunMoonCache& cache);

}  // namespace sgp4
