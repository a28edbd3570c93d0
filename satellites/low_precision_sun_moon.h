#pragma once
// Low-precision geocentric Moon and Sun on the ecliptic and equinox of date.

#include <array>

// Each body as x, y, z and distance, metres.
void LowPrecisionSunMoon(double jd, std::array<double, 4>& moon, std::array<double, 4>& sun);
