#pragma once
// One two-line element set as its fields; the propagators build their state from it anew for
// every propagation.

#include <array>
#include <cstdint>

struct Sgp4Satellite {
  double epoch = 0.0;          // Julian Date, UTC
  double ndot = 0.0;           // radians per minute squared
  double nddot = 0.0;          // radians per minute cubed
  double bstar = 0.0;          // inverse Earth radii
  double inclination = 0.0;    // radians
  double ascendingNode = 0.0;  // radians
  double eccentricity = 0.0;
  double argPerigee = 0.0;   // radians
  double meanAnomaly = 0.0;  // radians
  double meanMotion = 0.0;   // radians per minute
  std::int32_t catalogNumber = 0;
  std::int32_t elementSetNumber = 0;
  std::int32_t revolutionNumber = 0;
  char classification = 0;
  char ephemerisType = 0;
  std::array<char, 9> designator{};  // line 1 columns 10 to 17 as written, NUL-terminated
};
