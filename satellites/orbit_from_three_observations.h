#pragma once
// The state at the second of three observations, iterated from the two-observation estimate
// with the f and g series until each position lies on its line of sight.

#include "satellites/orbit_solution.h"

inline constexpr int kThreeObservationsNoConvergence = 1;
inline constexpr int kThreeObservationsUnstable = 2;
inline constexpr int kThreeObservationsSingular = 3;

// stopIteration -1: a first pass that always returns 0 and sets stopIteration to the iteration
// of the smallest position change. stopIteration >= 0: stops with success on reaching that
// iteration; failures before it return their codes. On success the solution holds the state
// (velocity in canonical units) from which the last iteration started.
int SolveThreeObservations(OrbitSolution& solution, const ObservationArrays& observations, int mode,
                           double& residualSum, int& stopIteration);
