#pragma once
// Reads the two or three observation lines of an orbit determination and the site line that
// places their station.

#include "satellites/orbit_solution.h"

// Fills the catalog number, the epoch, the site fields and, per observation, the time record
// (right ascension and declination precessed to the mean equator of date), the line of sight
// and the observer position. False when a line cannot be read, its angle format is unknown
// ("read_obs: Format not found" on standard output) or its station is not the site's.
bool read_obs(OrbitSolution& solution, ObservationArrays& observations);
