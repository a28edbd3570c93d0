#pragma once
// One UTC date as the orbit determination from observations uses it: calendar, Julian Date,
// Greenwich mean sidereal time and the TLE epoch value. Gregorian calendar throughout.

#include <cstdint>

struct SatDateTime {
  double year = 0, month = 0, day = 0;  // day as a whole number
  double hour = 0, minute = 0, second = 0;
  double siderealTime = 0;  // Greenwich mean sidereal time, degrees [0, 360)
  double julianDate = 0;
  double modifiedJulianDate = 0;
  double tleEpoch = 0;  // (year - 2000 or - 1900) * 1000 + day of year + fraction of the day
  std::int32_t dayOfYear = 0;

  // Calendar, sidereal time, day of year and epoch of jd.
  void FromJulianDate(double jd);
  // julianDate from the calendar fields.
  void ComputeJulianDate();
  void ComputeSiderealTime();
  // The calendar fields from julianDate.
  void ComputeCalendar();
  // dayOfYear and tleEpoch from the calendar fields.
  void ComputeTleEpoch();
};
