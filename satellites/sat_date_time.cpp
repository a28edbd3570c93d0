#include "satellites/sat_date_time.h"

#include <cmath>

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

void SatDateTime::FromJulianDate(double jd) {
  julianDate = jd;
  ComputeCalendar();
  ComputeSiderealTime();
  ComputeTleEpoch();
  modifiedJulianDate = jd - 2400000.5;
}

void SatDateTime::ComputeJulianDate() {
  double y = year, m = month;
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  const double a = std::floor(y / 100);
  const double b = 2 - a + std::floor(a / 4);
  julianDate = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + b - 1524.5 +
               (hour + (minute + second / 60) / 60) / 24;
}

void SatDateTime::ComputeSiderealTime() {
  const double d = julianDate - 2451545.0;
  const double t = d / 36525.0;
  double gmst = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 3.871e7;
  gmst = std::fmod(gmst, 360.0);
  if (gmst < 0) gmst += 360.0;
  siderealTime = gmst;
}

void SatDateTime::ComputeCalendar() {
  const double z = std::floor(julianDate + 0.5);
  const double fraction = julianDate + 0.5 - z;
  double a = z;
  if (z >= 2299161) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::floor(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  month = e < 13.5 ? e - 1 : e - 13;
  year = month > 2.5 ? c - 4716 : c - 4715;
  day = b - d - std::floor(30.6001 * e);
  double hours = fraction * 24;
  hour = std::floor(hours);
  double minutes = (hours - hour) * 60;
  minute = std::floor(minutes);
  second = (minutes - minute) * 60;
  if (second >= 59.9999) {
    second = 0;
    minute += 1;
  }
  if (minute == 60) {
    minute = 0;
    hour += 1;
  }
}

void SatDateTime::ComputeTleEpoch() {
  const int y = static_cast<int>(year);
  const double k = IsLeapYear(y) ? 1 : 2;
  dayOfYear = static_cast<std::int32_t>(std::floor(275 * month / 9) -
                                        k * std::floor((month + 9) / 12) + day - 30);
  const double fraction = (hour + (minute + second / 60) / 60) / 24;
  tleEpoch = (y >= 2000 ? y - 2000 : y - 1900) * 1000.0 + dayOfYear + fraction;
}
