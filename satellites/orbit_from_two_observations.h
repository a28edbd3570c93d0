#pragma once
// The state at the second observation from the first two observations, at a fixed or an
// estimated geocentric distance.

#include "satellites/orbit_solution.h"

// The point at geocentric distance r (Earth radii) on the line of sight from observer; not
// finite when the line never reaches that distance.
void PointAtGeocentricDistance(double r, const OrbitVec& observer, const OrbitVec& lineOfSight,
                               OrbitVec& point);

// Writes the position, the velocity (Earth radii per minute) and, through StateToMeanElements
// in mode, the elements. With fixedModeSelector or fixedDistance non-zero the distance is
// fixedDistance, otherwise it is estimated.
void SolveTwoObservations(OrbitSolution& solution, const ObservationArrays& observations, int mode,
                          double& residualSum, double fixedModeSelector, double fixedDistance);
