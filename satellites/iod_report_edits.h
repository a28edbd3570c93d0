#pragma once
// Rewrites of the IOD lines of a report text: the override texts and codes of the IOD settings,
// and simulated time or position errors.

#include <string>
#include <string_view>

#include "reports/iod_line.h"

inline constexpr int kSimulatedTimeError = 100;      // amount in seconds
inline constexpr int kSimulatedPositionError = 101;  // amount in arcseconds

// The columns of every override flag that is set, taken from the settings. Only an IOD line of
// 64 characters or more (line end not counted) is rewritten: station lines, comments and other
// text stay as they are. The line end is kept.
std::string ApplyIodOverrides(const IodReportSettings& settings, std::string_view line);

// ApplyIodOverrides on every line of the text, line ends kept.
std::string ApplyIodOverridesToText(const IodReportSettings& settings, std::string_view text);

// Every IOD line of the text moved by the amount: its time, or its right ascension and
// declination, the sign of a position error changing after every line. Other lines stay; every
// line ends in '\n'.
std::string AddSimulatedError(std::string_view text, int mode, double amount);
