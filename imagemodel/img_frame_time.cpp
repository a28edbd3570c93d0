/*
 * Turns seconds since 1970 into calendar fields and then into header text. Both formatters go
 * through SplitUtcMillis, which rounds once to whole milliseconds and takes every field from that
 * integer, so date and time of day agree.
 */
#include "imagemodel/img_frame_time.h"

#include <cmath>
#include <cstdio>

#include "foundation/time_conversions.h"

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;

// Days since 1970-01-01 to the Gregorian date (H. Hinnant's civil-from-days).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  // Day 0 becomes 1 March of year 0, so a leap day falls at the end of its counted year. January
  // and February then belong to the year before, which the year line makes up for.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

UtcMillisParts SplitUtcMillis(double seconds) {
  UtcMillisParts parts;
  if (!IsCalendarTime(seconds)) return parts;
  // Rounding before the split lets a carry reach every field: 5.9996 s gives 6.000, not 5.1000.
  const auto millis = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  std::int64_t days = millis / kMillisPerDay;
  std::int64_t ofDay = millis % kMillisPerDay;
  // Division truncates toward zero, so times before 1970 borrow a day: -1500 ms becomes day -1 and
  // 86398500 ms, which is 23:59:58.500.
  if (ofDay < 0) {
    ofDay += kMillisPerDay;
    --days;
  }
  CivilFromDays(days, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(ofDay / 3600000);
  parts.minute = static_cast<int>(ofDay / 60000 % 60);
  parts.millisOfMinute = static_cast<int>(ofDay % 60000);
  return parts;
}

namespace {

std::string TimeOfDay(const UtcMillisParts& p) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", p.hour, p.minute, p.millisOfMinute / 1000,
                p.millisOfMinute % 1000);
  return text;
}

}  // namespace

std::string FormatUtcDateTime(double seconds) {
  const UtcMillisParts p = SplitUtcMillis(seconds);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT", p.year, p.month, p.day);
  return date + TimeOfDay(p);
}

std::string FormatUtcTimeOfDay(double seconds) {
  return TimeOfDay(SplitUtcMillis(seconds));
}
