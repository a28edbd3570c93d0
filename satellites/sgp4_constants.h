#pragma once
// The WGS-72 constants of the SGP4/SDP4 propagators.

#include <numbers>

namespace sgp4 {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kKe = 0.07436691613317341;  // sqrt(GM), Earth radii^1.5 per minute
inline constexpr double kEarthRadiusKm = 6378.135;
inline constexpr double kJ2 = 1.082616e-3;
inline constexpr double kJ4 = -1.65597e-6;
inline constexpr double kA30OverK2 = 0.004690139440023056;  // -2 J3 / J2
inline constexpr double kQ0MinusSToFourth = 1.8802791590152705e-9;
inline constexpr double kS = 1.0122292801892716;
inline constexpr double kTwoThirds = 2.0 / 3.0;
// Orbits of this period (minutes) and longer take the deep-space model.
inline constexpr double kDeepSpacePeriod = 225.0;
// Earth radii 220 km above the surface: a perigee below it takes the simplified drag model.
inline constexpr double kSimplifiedDragPerigee = 1.034492841559484;

}  // namespace sgp4
