#pragma once
// The observer in the propagator's frame (equator and equinox of date, x axis by the Greenwich
// mean sidereal time), kilometres.

#include <array>
#include <span>

#include "satellites/topocentric_types.h"

// Greenwich mean sidereal time at a UTC Julian Date, radians in [0, 2 pi).
double Sgp4SiderealTime(double jd);

// Degrees (north and east positive), height above the ellipsoid in metres, UTC Julian Date.
void ObserverGeocentricPosition(double latitudeDeg, double longitudeDeg, double heightM, double jd,
                                std::array<double, 3>& position, ObserverLonLat& lonLat);

// The same for each observation; every span holds count entries.
void ObserverGeocentricPositions(std::span<const double> latitudes,
                                 std::span<const double> longitudes,
                                 std::span<const double> heights, int count,
                                 std::span<const double> jds,
                                 std::span<std::array<double, 3>> positions,
                                 std::span<ObserverLonLat> lonLats);
