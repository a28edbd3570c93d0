#pragma once
// Observation times as header text: rounded to the millisecond before the fields are taken.

#include <cstdint>
#include <string>

struct UtcMillisParts {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
  int millisOfMinute = 0;  // 0 to 59999
};

// A time no calendar can date gives the parts of 1970-01-01 00:00.
UtcMillisParts SplitUtcMillis(double seconds);
// "2023-01-15T03:04:05.250"
std::string FormatUtcDateTime(double seconds);
// "03:04:05.250"
std::string FormatUtcTimeOfDay(double seconds);
