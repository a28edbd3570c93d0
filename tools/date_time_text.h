#pragma once
// The planner's date-time texts "YYYY-MM-DD HH:MM:SS" and their UTC seconds.

#include <string>
#include <string_view>

// 19 characters, '-' at 4 and 7, ':' at 13 and 16, a year from 1600 to 3000.
bool IsValidDateTimeText(std::string_view text);

// The text read as UTC into seconds since 1970; false, with time 0, for another length.
bool ParseDateTimeText(std::string_view text, double& time);

// "%04i-%02i-%02i %02i:%02i:%02i" of whole seconds since 1970 (UTC calendar).
std::string FormatDateTimeText(double time);
