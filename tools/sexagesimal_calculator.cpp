#include "tools/sexagesimal_calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/positional_astronomy.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"

namespace {

std::string Print(const char* format, double value) {
  char text[320];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

SexagesimalFieldTexts SplitFields(SexagesimalCalcValues& v, double ra, double dec) {
  const RaDecFields f = FormatRaDecFields(ra, dec);
  v.raHours = std::atof(f.hours.c_str());
  v.raMinutes = std::atof(f.minutes.c_str());
  v.raSeconds = std::atof(f.seconds.c_str());
  const double degrees = std::fabs(std::atof(f.degrees.c_str()));
  v.decMinutes = std::atof(f.arcminutes.c_str());
  v.decSeconds = std::atof(f.arcseconds.c_str());
  SexagesimalFieldTexts t;
  t.raHours = Print("%02.0f", v.raHours);
  t.raMinutes = Print("%02.0f", v.raMinutes);
  t.raSeconds = Print("%05.2f", v.raSeconds);
  if (dec < 0) {
    v.decDegrees = -degrees;
    t.decDegrees = Print("-%02.0f", degrees);
  } else {
    v.decDegrees = degrees;
    t.decDegrees = Print("%02.0f", degrees);
  }
  t.decMinutes = Print("%02.0f", v.decMinutes);
  t.decSeconds = Print("%04.1f", v.decSeconds);
  return t;
}

double ObservationSeconds(const SpeedObservation& o) {
  const int day = static_cast<int>(o.day);
  double fraction = o.day - day;
  fraction *= 24.0;
  const int hour = static_cast<int>(fraction);
  fraction = (fraction - hour) * 60.0;
  const int minute = static_cast<int>(fraction);
  const int second = static_cast<int>((fraction - minute) * 60.0);
  return (DateToJulianDate(static_cast<int>(o.year), static_cast<int>(o.month), day, hour, minute,
                           second) -
          2440587.5) *
         86400.0;
}

}  // namespace

void ConvertFromSexagesimal(SexagesimalCalcValues& v, bool decNegative) {
  const RaDec p = SexagesimalPartsToDegrees(v.raHours, v.raMinutes, v.raSeconds, v.decDegrees,
                                            v.decMinutes, v.decSeconds, decNegative);
  v.raDegrees = p.ra;
  v.raDecimalHours = p.ra / 15.0;
  v.decDecimal = p.dec;
}

SexagesimalFieldTexts ConvertFromRaHours(SexagesimalCalcValues& v) {
  v.raDegrees = v.raDecimalHours / 24.0 * 360.0;
  return SplitFields(v, v.raDegrees, v.decDecimal);
}

SexagesimalFieldTexts ConvertFromRaDegrees(SexagesimalCalcValues& v) {
  v.raDecimalHours = v.raDegrees / 360.0 * 24.0;
  return SplitFields(v, v.raDegrees, v.decDecimal);
}

std::string WrappedDecimalText(double value, double limit) {
  const std::string text = Print("%f", value);
  return std::atof(text.c_str()) >= limit ? "0.0" : text;
}

SpeedResult SpeedFromObservations(const SpeedObservation& first, const SpeedObservation& second) {
  const auto position = [](const SpeedObservation& o) {
    const bool negative = o.decDegrees < 0 || o.decNegative;
    return SexagesimalPartsToDegrees(o.raHours, o.raMinutes, o.raSeconds, o.decDegrees,
                                     o.decMinutes, o.decSeconds, negative);
  };
  const RaDec p1 = position(first);
  const RaDec p2 = position(second);
  const double span = ObservationSeconds(second) - ObservationSeconds(first);
  const SeparationRate r = SeparationAndRate(span, p1.ra, p1.dec, p2.ra, p2.dec);
  return {span / 60.0, r.separation, r.rate};
}
