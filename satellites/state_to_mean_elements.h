#pragma once
// SGP4 mean elements of a geocentric state: the osculating elements, then the short-period,
// long-period and Kozai mean-motion corrections undone by three fixed-point loops.

#include "satellites/orbit_solution.h"

// position in Earth radii, velocity in Earth radii per minute. Writes the eccentricity,
// inclination, node, argument of perigee, mean anomaly and, unless it is not a number (then
// false), the mean motion. Mode kKeepBestMode ends each loop with its smallest-change
// iteration, kStopOnIncreaseMode stops a loop at the first change larger than the one before.
// residualSum grows by the last change of each loop.
bool StateToMeanElements(OrbitSolution& solution, OrbitVec position, OrbitVec velocity, int mode,
                         double& residualSum);
