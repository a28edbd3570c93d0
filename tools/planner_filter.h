#pragma once
// The session planner's altitude filter, the order of its columns and the text its "Copy"
// button takes from the coordinates line.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/planner_rows.h"

// Degrees; a row passes when each altitude lies within its bounds, bounds included.
struct PlannerAltitudeLimits {
  double minMoon = -90.0, maxMoon = 90.0;
  double minSun = -90.0, maxSun = 90.0;
  double minTarget = -90.0, maxTarget = 90.0;
};

// The six fields in the order minimum Moon, maximum Moon, minimum Sun, maximum Sun, minimum
// target, maximum target. Each value within -90 to 90 is stored in turn; the first one outside
// ends the reading with its message (the earlier values stay stored).
std::optional<std::string> ReadAltitudeLimits(std::span<const std::string, 6> fields,
                                              PlannerAltitudeLimits& limits);

// Rows without altitudes (all three exactly 0) are always shown.
bool PlannerRowShown(const PlannerRow& row, bool filterEnabled,
                     const PlannerAltitudeLimits& limits);

// The planner's columns: 0 number (the row index), 1 and 2 UTC and local date, 3 RA, 4 Dec,
// 5 magnitude or visibility (never ordered), 6 rate, 7 position angle, 8 azimuth, 9 altitude,
// 10 Sun altitude, 11 Moon altitude.
// -1 when a is smaller, 0 when equal (or not ordered), 1 otherwise.
int ComparePlannerRows(const PlannerRow& a, const PlannerRow& b, int column);

// From the first '[' to the end, the whole line without one; at most 1023 characters.
std::string CopiedCoordinates(std::string_view line);
