#include "tools/date_time_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::size_t kDateTimeLength = 19;

int Field(std::string_view text, std::size_t at, std::size_t length) {
  return std::atoi(std::string(text.substr(at, length)).c_str());
}

}  // namespace

bool IsValidDateTimeText(std::string_view text) {
  if (text.size() != kDateTimeLength) return false;
  if (text[4] != '-' || text[7] != '-' || text[13] != ':' || text[16] != ':') return false;
  const int year = Field(text, 0, 4);
  return year >= 1600 && year <= 3000;
}

bool ParseDateTimeText(std::string_view text, double& time) {
  time = 0.0;
  if (text.size() != kDateTimeLength) return false;
  time = static_cast<double>(MakeTime64Utc(Field(text, 0, 4), Field(text, 5, 2), Field(text, 8, 2),
                                           Field(text, 11, 2), Field(text, 14, 2),
                                           Field(text, 17, 2)));
  return true;
}

std::string FormatDateTimeText(double time) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return {};
  return PrintfText("%04i-%02i-%02i %02i:%02i:%02i", c->tm_year + 1900, c->tm_mon + 1, c->tm_mday,
                    c->tm_hour, c->tm_min, c->tm_sec);
}
