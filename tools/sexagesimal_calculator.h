#pragma once
// The sexagesimal converter's nine values and the speed from two observations.

#include <array>
#include <string>

struct SexagesimalCalcValues {
  double raHours = 0, raMinutes = 0, raSeconds = 0;
  double decDegrees = 0, decMinutes = 0, decSeconds = 0;
  double raDecimalHours = 0, raDegrees = 0, decDecimal = 0;
};

// The shown texts of the six sexagesimal fields after a decimal conversion.
struct SexagesimalFieldTexts {
  std::string raHours, raMinutes, raSeconds, decDegrees, decMinutes, decSeconds;
};

// From the six fields; decNegative when the degrees text begins with '-'.
void ConvertFromSexagesimal(SexagesimalCalcValues& v, bool decNegative);
// From RA in hours (or in degrees) and Dec: the six fields, rounded as the RA and Dec texts.
SexagesimalFieldTexts ConvertFromRaHours(SexagesimalCalcValues& v);
SexagesimalFieldTexts ConvertFromRaDegrees(SexagesimalCalcValues& v);
// "%f" of value, or "0.0" when that text reads limit or more.
std::string WrappedDecimalText(double value, double limit);

struct SpeedObservation {
  double year = 0, month = 0, day = 0;  // day with fraction
  double raHours = 0, raMinutes = 0, raSeconds = 0;
  double decDegrees = 0, decMinutes = 0, decSeconds = 0;
  bool decNegative = false;  // the degrees text begins with '-'
};

struct SpeedResult {
  double minutes = 0;   // time between the observations
  double distance = 0;  // arcsec
  double speed = 0;     // arcsec per minute
};

SpeedResult SpeedFromObservations(const SpeedObservation& first, const SpeedObservation& second);
