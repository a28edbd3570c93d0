#pragma once
// The observer's values that travel between the satellite position functions.

#include <array>
#include <optional>

class ObservatoryPort;

// Radians, east and north positive.
struct ObserverLonLat {
  double longitude = 0.0;
  double latitude = 0.0;
};

// Radians; azimuth from north through east in [0, 2 pi).
struct AzimuthAltitude {
  double azimuth = 0.0;
  double altitude = 0.0;
};

// Entry 0 the satellite, 1 the Sun, 2 the Moon.
using TopocentricAltAz = std::array<AzimuthAltitude, 3>;

// Degrees, north and east positive.
struct ObserverSite {
  double latitude = 0.0;
  double longitude = 0.0;
};

// The active observatory with its south and west flags applied; nothing when no observatory is
// active. Read without a lock.
std::optional<ObserverSite> ActiveObservatorySite(const ObservatoryPort& observatory);
