#pragma once
// Modified equinoctial elements of an element set: p (semi-latus rectum, km),
// f = e cos(w + O), g = e sin(w + O), h = tan(i/2) cos O, k = tan(i/2) sin O and
// L = O + w + true anomaly (radians). Gravitational parameter 398600.4415 km^3/s^2.

#include <array>

#include "satellites/sgp4_satellite.h"

using EquinoctialElements = std::array<double, 6>;

EquinoctialElements ElementsToEquinoctial(const Sgp4Satellite& satellite);
// Writes inclination, node, eccentricity, argument of perigee, mean anomaly and mean motion;
// returns the mean motion (radians per minute). Every other field stays.
double EquinoctialToElements(const EquinoctialElements& elements, Sgp4Satellite& satellite);
