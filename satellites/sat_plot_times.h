#pragma once
// The times of the satellite plot's queries and the texts of its control window.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct PlotTrackTimes {
  std::vector<double> times;
  int startIndex = 0;
};

// From one hour before start to just past one day (three for 72 hours) after it; step code 0,
// 1 or 2 is 1, 10 or 60 minutes, tripled for 72 hours.
PlotTrackTimes FillTrackTimes(double start, int durationMinutes, int stepCode);

// 600 times over the day from start.
std::vector<double> FillHeatmapTimes(double start);

// The slider's text for position x (0..1) over a span in seconds.
std::string FormatTimeOffset(double x, double spanSeconds);

// The UTC start text of the date field: as it stands with utc, else the local text less offset
// hours; an error message for a text that is not a date.
std::variant<std::string, std::string> UtcStartText(std::string_view text, bool utc,
                                                    int offsetHours);

inline constexpr const char* kInvalidStartDate =
    "Invalid start date.\r\nMust be in YYYY-MM-DD HH:MM:SS";
inline constexpr const char* kStartDateNotValid = "Start date does not appear to be valid";
