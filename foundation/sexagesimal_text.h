#pragma once
// Right ascension and declination as sexagesimal text and back, and coordinate pairs typed in
// free form. Angles are degrees; RA texts are in hours, minutes and seconds of time, Dec texts
// in signed degrees, arcminutes and arcseconds.

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct RaDec {
  double ra = 0.0;
  double dec = 0.0;
};

// One coordinate. RA: "HH MM SS.ss", highPrecision "HH MM SS.sss", minutesOnly "HH:MM.m",
// wrapped into 0 to 24 hours. Dec: "+DD MM SS.s", highPrecision "+DD MM SS.ss", minutesOnly
// "+DD MM.m". Each text is rounded once, so carries are exact (23 59 59.996 is 00 00 00.00).
std::string FormatSexagesimal(double angle, bool isRA, bool highPrecision, bool minutesOnly);

struct RaDecFields {
  std::string hours, minutes, seconds;
  std::string degrees, arcminutes, arcseconds;  // the sign stays with the degrees
};

// RA and Dec in the default forms of FormatSexagesimal, split into their fields.
RaDecFields FormatRaDecFields(double ra, double dec);

// Hours, minutes and seconds of RA and degrees, arcminutes and arcseconds of Dec in degrees,
// RA in 0 to 360. Negative hours subtract their minutes and seconds; the sign of the Dec comes
// from the flag alone, so a degrees field of -0 stays negative.
RaDec SexagesimalPartsToDegrees(double hours, double minutes, double seconds, double degrees,
                                double arcminutes, double arcseconds, bool negative);

// Up to three fields separated by blanks or colons, each cut at 39 characters; a line feed or
// carriage return ends the text. A fourth or later field that ends the text is the third.
std::array<std::string, 3> SplitSexagesimal(std::string_view text);

// Reads "h m s" and "d m s" (missing fields are 0) into degrees, RA in 0 to 360. The Dec is
// negative when its text begins with '-', so "-00 30 00" is -0.5.
RaDec ParseRaDecText(std::string_view raText, std::string_view decText);

// A coordinate pair in free form: 6 numbers (h m s d m s), 4 (h m d m) or 2 (RA in hours below
// 24, else degrees; Dec in degrees). A minus, or an en dash, makes the next number negative
// when the digits follow it directly. None for any other count of numbers.
std::optional<RaDec> ParseCoordinatePair(std::string_view text);
