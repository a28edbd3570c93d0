#pragma once
// An element set from two or three IOD observation lines of one object at one site: the state
// at the second observation turned into SGP4 mean elements, written as a TLE with that epoch.

#include <optional>
#include <string>
#include <string_view>

#include "satellites/tle_line_writer.h"

inline constexpr int kTleFromObservationsOk = 0;
inline constexpr int kTleFromObservationsNoConvergence = 1;
inline constexpr int kTleFromObservationsUnstable = 2;
inline constexpr int kTleFromObservationsSingular = 3;
inline constexpr int kTleFromObservationsUnreadable = 4;
inline constexpr int kTleFromObservationsNoElements = 5;

// siteLine: station number, a name without blanks, latitude, east longitude (degrees) and
// altitude (metres). With two lines and fixedModeSelector or fixedDistance non-zero the
// satellite's geocentric distance is fixedDistance (Earth radii); both zero estimate it; with
// three lines both are ignored. 0 success; 1 no convergence, 2 the f and g series blew up, 3 a
// singular system (three lines only); 4 unreadable lines or a station other than the site's;
// 5 no valid elements. outLine1 and outLine2 get the TLE whenever the elements are valid (also
// with results 1 to 3 and 5 of three lines); otherwise they stay untouched.
int ComputeTLEFromObservations(std::string_view line1, std::string_view line2,
                               std::optional<std::string_view> line3, std::string_view siteLine,
                               std::string& outLine1, std::string& outLine2,
                               double fixedModeSelector, double fixedDistance);
