#pragma once
// The propagators' working records. The state is rebuilt from an element set by an init
// operation before each propagation; nothing outside the propagators reads it.

#include <array>

// Geocentric Sun and Moon on the ecliptic and equinox of date: x, y, z and distance in metres.
struct SunMoonCache {
  double jd = 0.0;  // 0 matches no time
  std::array<double, 4> moon{};
  std::array<double, 4> sun{};
};

// The lunar-solar periodic coefficients of the deep-space model.
struct LunarSolarPeriodics {
  double e3 = 0, ee2 = 0, se2 = 0, se3 = 0, sgh2 = 0, sgh3 = 0, sgh4 = 0, sh2 = 0, sh3 = 0;
  double si2 = 0, si3 = 0, sl2 = 0, sl3 = 0, sl4 = 0, xgh2 = 0, xgh3 = 0, xgh4 = 0, xh2 = 0;
  double xh3 = 0, xi2 = 0, xi3 = 0, xl2 = 0, xl3 = 0, xl4 = 0, zmol = 0, zmos = 0;
  // The last values and their time (minutes since the epoch).
  double time = 1e20;
  double pe = 0, pinc = 0, pl = 0, pgh = 0, ph = 0;
};

// The geopotential resonance terms and the integrator's running state.
struct ResonanceState {
  int kind = 0;  // 0 none, 1 synchronous, 2 half-day
  double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0, d5220 = 0;
  double d5232 = 0, d5421 = 0, d5433 = 0, del1 = 0, del2 = 0, del3 = 0;
  double xfact = 0, xlamo = 0;
  double atime = 0, xli = 0, xni = 0;
};

struct Sgp4State {
  bool valid = false;
  bool deepSpace = false;
  bool simplifiedDrag = false;
  bool stateVector = false;

  // Epoch elements, Brouwer mean motion (rad/min) and semi-major axis (Earth radii).
  double n0 = 0, a0 = 0, e0 = 0, i0 = 0, node0 = 0, argp0 = 0, m0 = 0, bstar = 0;
  double cosio = 0, sinio = 0, con41 = 0, x1mth2 = 0, x7thm1 = 0;
  // Secular rates and drag coefficients.
  double mdot = 0, argpdot = 0, nodedot = 0, nodecf = 0, omgcof = 0, xmcof = 0;
  double eta = 0, cc1 = 0, cc4 = 0, cc5 = 0, d2 = 0, d3 = 0, d4 = 0, delmo = 0, sinmao = 0;
  double t2cof = 0, t3cof = 0, t4cof = 0, t5cof = 0, xlcof = 0, aycof = 0;

  // Deep space.
  double gsto = 0;  // sidereal time at the epoch, radians
  double dedt = 0, didt = 0, dmdt = 0, dnodt = 0, domdt = 0;
  LunarSolarPeriodics periodics;
  ResonanceState resonance;

  // State vector (type 'H'): metres and metres per second on the ecliptic at the epoch.
  double epoch = 0;
  std::array<double, 3> r0{}, v0{};
  std::array<double, 3> velocity{};  // of the last propagation, km per minute, the position's frame
};
