#pragma once
// The Sun over the Earth at one instant for the satellite viewer: the subsolar point, the
// sidereal time that turns the coastlines, the terminator and the night side's polygon.

#include <array>
#include <vector>

struct LatLon {
  double latitude = 0.0;
  double longitude = 0.0;
};

struct SunTerminator {
  double subsolarLatitude = 0.0;
  double subsolarLongitude = 0.0;       // -180..180
  double siderealTime = 0.0;            // Greenwich mean, degrees in [0, 360)
  std::array<double, 361> latitudes{};  // at longitudes -180..179 (index L + 180)
  std::vector<LatLon> night;            // 363 vertices, closed through the dark pole
};

// Greenwich mean sidereal time in degrees for seconds since 1970 UTC (with fraction).
double PlotSatSiderealTime(double time);

// The terminator for the Sun at right ascension and declination (degrees) and sidereal time.
SunTerminator TerminatorFor(double sunRa, double sunDec, double siderealTime);

// The Sun's place at the instant's UTC minute; false when the date is out of range.
bool ComputeTerminator(double time, SunTerminator& out);
