#pragma once
// The date converter's record and its four conversions: calendar date and time, year-month-
// decimal day, Julian Date and heliocentric Julian Date. Every conversion fills all fields.

struct DateCalcSettings {
  int year = 2022;
  int month = 3;
  int day = 14;
  int hour = 15;
  int minute = 9;
  double second = 26.0;
  int dayFormYear = 2022;  // the year-month-decimal day form
  int dayFormMonth = 3;
  double dayWithFraction = 3.14159265;
  double julianDate = 2460000.0;
  double objectRa = 279.2347348;  // degrees
  double objectDec = 38.78368894;
  double sunDistance = 1.0;  // AU
  double sunRa = 0.0;
  double sunDec = 0.0;
  double heliocentricJd = 2460000.0;
};

// From year, month, day, hour, minute and second.
void ConvertRegularDate(DateCalcSettings& s);
// From the decimal-day year, month and day with fraction.
void ConvertDecimalDay(DateCalcSettings& s);
// From the Julian Date (and the object position held in the record).
void ConvertJulianDate(DateCalcSettings& s);
// From the heliocentric Julian Date: two rounds of the correction.
void ConvertHeliocentricJulianDate(DateCalcSettings& s);
// The Sun for the record's date and whole hour; an out-of-range date keeps the old values.
void UpdateSunPosition(DateCalcSettings& s);
