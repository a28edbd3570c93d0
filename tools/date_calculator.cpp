#include "tools/date_calculator.h"

#include <cmath>

#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"

namespace {

void UpdateHeliocentric(DateCalcSettings& s) {
  UpdateSunPosition(s);
  s.heliocentricJd = HeliocentricJulianDate(s.julianDate, s.objectRa, s.objectDec, s.sunDistance,
                                            s.sunRa, s.sunDec);
}

void SetRegularFromJd(DateCalcSettings& s, double jd) {
  if (const auto t = JulianDateToDateTime(jd)) {
    s.year = t->year;
    s.month = t->month;
    s.day = t->day;
    s.hour = t->hour;
    s.minute = t->minute;
    s.second = t->seconds;
  }
}

void SetDayFormFromJd(DateCalcSettings& s, double jd) {
  if (const auto d = JulianDateToCalendar(jd)) {
    s.dayFormYear = d->year;
    s.dayFormMonth = d->month;
    s.dayWithFraction = d->day;
  }
}

}  // namespace

void UpdateSunPosition(DateCalcSettings& s) {
  if (const auto sun = ComputeSunPosition(s.year, s.month, s.day, s.hour)) {
    s.sunRa = sun->ra;
    s.sunDec = sun->dec;
    s.sunDistance = sun->distance;
  }
}

void ConvertRegularDate(DateCalcSettings& s) {
  s.dayFormYear = s.year;
  s.dayFormMonth = s.month;
  s.dayWithFraction = s.day + s.hour / 24.0 + s.minute / 1440.0 + s.second / 86400.0;
  s.julianDate = DateToJulianDate(s.year, s.month, s.day, s.hour, s.minute, s.second);
  UpdateHeliocentric(s);
}

void ConvertDecimalDay(DateCalcSettings& s) {
  double whole = 0.0;
  double fraction = std::modf(s.dayWithFraction, &whole);
  s.year = s.dayFormYear;
  s.month = s.dayFormMonth;
  s.day = static_cast<int>(whole);
  fraction *= 24.0;
  s.hour = static_cast<int>(fraction);
  fraction = (fraction - s.hour) * 60.0;
  s.minute = static_cast<int>(fraction);
  s.second = (fraction - s.minute) * 60.0;
  s.julianDate = DayFractionToJulianDate(s.dayFormYear, s.dayFormMonth, s.dayWithFraction);
  UpdateHeliocentric(s);
}

void ConvertJulianDate(DateCalcSettings& s) {
  SetRegularFromJd(s, s.julianDate);
  SetDayFormFromJd(s, s.julianDate);
  UpdateHeliocentric(s);
}

void ConvertHeliocentricJulianDate(DateCalcSettings& s) {
  SetRegularFromJd(s, s.heliocentricJd);
  double jd = s.heliocentricJd;
  for (int round = 0; round < 2; ++round) {
    UpdateSunPosition(s);
    const double correction =
        s.heliocentricJd - HeliocentricJulianDate(s.heliocentricJd, s.objectRa, s.objectDec,
                                                  s.sunDistance, s.sunRa, s.sunDec);
    jd = s.heliocentricJd + correction;
    SetRegularFromJd(s, jd);
  }
  s.julianDate = jd;
  SetDayFormFromJd(s, jd);
}
