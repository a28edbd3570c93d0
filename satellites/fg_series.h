#pragma once
// The f and g series of two-body motion to the eighth power of the time step.

#include "satellites/orbit_vectors.h"

// position, velocity and tau in canonical units (gravitational parameter 1).
void FGSeries(const OrbitVec& position, const OrbitVec& velocity, double tau, double& f, double& g);
