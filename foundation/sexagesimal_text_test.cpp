#include "foundation/sexagesimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(SexagesimalTextTest, FormatsEachForm) {
  struct Case {
    double angle;
    bool isRA, highPrecision, minutesOnly;
    const char* text;
  };
  const double almost24h = (23 + 59 / 60.0 + 59.996 / 3600) * 15;
  const Case cases[] = {
      {359.99999999, true, false, false, "00 00 00.00"},
      {almost24h, true, false, false, "00 00 00.00"},
      {-15, true, false, false, "23 00 00.00"},
      {725, true, false, false, "00 20 00.00"},
      {180, true, false, true, "12:00.0"},
      {359.999, true, false, true, "00:00.0"},
      {187.5 + 0.0001, true, true, false, "12 30 00.024"},
      {12.5, false, false, false, "+12 30 00.0"},
      {12.5, false, false, true, "+12 30.0"},
      {-0.25, false, true, false, "-00 15 00.00"},
      {-0.000001, false, false, false, "-00 00 00.0"},
      {-0.0, false, false, false, "+00 00 00.0"},
      {89.99999, false, false, false, "+90 00 00.0"},
      {-45.5126, false, false, true, "-45 30.8"},
      {NAN, true, false, false, "00 00 00.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSexagesimal(c.angle, c.isRA, c.highPrecision, c.minutesOnly), c.text)
        << c.angle;
  }
}

TEST(SexagesimalTextTest, FieldsKeepTheSignWithTheDegrees) {
  const RaDecFields f = FormatRaDecFields(82.55, 5.5034);
  EXPECT_EQ(f.hours, "05");
  EXPECT_EQ(f.minutes, "30");
  EXPECT_EQ(f.seconds, "12.00");
  EXPECT_EQ(f.degrees, "+05");
  EXPECT_EQ(f.arcminutes, "30");
  EXPECT_EQ(f.arcseconds, "12.2");
}

TEST(SexagesimalTextTest, SplitsAtBlanksAndColons) {
  struct Case {
    const char* text;
    const char* a;
    const char* b;
    const char* c;
  };
  const std::string long40(40, '7');
  const Case cases[] = {
      {"12:34:56.7", "12", "34", "56.7"},
      {"12 34", "12", "34", ""},
      {"1 2 3 4", "1", "2", "4"},
      {"1 2 3 4 ", "1", "2", "3"},
      {"12  30", "12", "", "30"},
      {"12 30\n45", "12", "30", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const auto f = SplitSexagesimal(c.text);
    EXPECT_EQ(f[0], c.a) << c.text;
    EXPECT_EQ(f[1], c.b) << c.text;
    EXPECT_EQ(f[2], c.c) << c.text;
  }
  EXPECT_EQ(SplitSexagesimal(long40 + " 1")[0], std::string(39, '7'));
}

TEST(SexagesimalTextTest, ParsesRaAndDecTexts) {
  struct Case {
    const char* ra;
    const char* dec;
    double raDeg, decDeg;
  };
  const Case cases[] = {
      {"12 00 00", "-00 30 00", 180, -0.5},
      {"12:30", "+05:15:00", 187.5, 5.25},
      {"-01 00 00", "-10 30", 345, -10.5},
      {"", "", 0, 0},
      {"24 00 00", "90", 0, 90},
  };
  for (const Case& c : cases) {
    const RaDec p = ParseRaDecText(c.ra, c.dec);
    EXPECT_NEAR(p.ra, c.raDeg, 1e-12) << c.ra;
    EXPECT_NEAR(p.dec, c.decDeg, 1e-12) << c.dec;
  }
}

TEST(SexagesimalTextTest, PartsGiveDegreesWithTheSignOfTheFlag) {
  struct Case {
    double h, m, s, d, dm, ds;
    bool negative;
    double raDeg, decDeg;
  };
  const Case cases[] = {
      {0, 42, 0, -0.0, 30, 0, true, 10.5, -0.5},  // -00 keeps its sign through the flag
      {-1, 30, 0, -5, 30, 0, false, 337.5, 5.5},  // negative hours subtract the minutes
      {25, 0, 0, 10, 0, 36, true, 15, -10.01},    // past 24 hours wraps
      {23, 59, 60, 0, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raDeg);
    const RaDec p = SexagesimalPartsToDegrees(c.h, c.m, c.s, c.d, c.dm, c.ds, c.negative);
    EXPECT_NEAR(p.ra, c.raDeg, 1e-9);
    EXPECT_NEAR(p.dec, c.decDeg, 1e-12);
  }
}

TEST(SexagesimalTextTest, ParsesFreeFormPairs) {
  struct Case {
    const char* text;
    bool ok;
    double ra, dec;
  };
  const Case cases[] = {
      {"12 30 00 -05 15 00", true, 187.5, -5.25},
      {"12 30 00 -00 15 00", true, 187.5, -0.25},
      {"12h30m00s, +05d15m00s", true, 187.5, 5.25},
      {"12 30 00 \xE2\x80\x93"
       "05 15 00",
       true, 187.5, -5.25},  // en dash
      {"12 30 00 \x96"
       "05 15 00",
       true, 187.5, -5.25},
      {"10:00 -00:30", true, 150, -0.5},
      {"187.5, -5.25", true, 187.5, -5.25},
      {"12.5 -5.25", true, 187.5, -5.25},
      {"12.5 - 5.25", true, 187.5, 5.25},  // the minus is not beside its digits
      {"12.5-5.25", true, 187.5, -5.25},
      {"1 2 3", false, 0, 0},
      {"", false, 0, 0},
      {"1 2 3 4 5 6 7", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto p = ParseCoordinatePair(c.text);
    ASSERT_EQ(p.has_value(), c.ok) << c.text;
    if (!p) continue;
    EXPECT_NEAR(p->ra, c.ra, 1e-9) << c.text;
    EXPECT_NEAR(p->dec, c.dec, 1e-9) << c.text;
  }
}

double AngleDifference(double a, double b, bool isRA) {
  double d = std::fabs(a - b);
  return isRA ? std::min(d, 360.0 - d) : d;
}

// Every form: value -> text -> value stays within half the printed unit, and the text read
// back prints as itself, alone and as a pair.
TEST(SexagesimalTextTest, EveryFormRoundTrips) {
  struct Form {
    bool highPrecision, minutesOnly;
    double raHalfUnit, decHalfUnit;  // degrees
  };
  const Form forms[] = {
      {false, false, 0.005 * 15 / 3600, 0.05 / 3600},
      {true, false, 0.0005 * 15 / 3600, 0.005 / 3600},
      {false, true, 0.05 * 15 / 60, 0.05 / 60},
  };
  const double ras[] = {0, 0.004, 15.5, 123.456789, 187.5, 359.9999, 359.99999999};
  const double decs[] = {-90, -45.123456, -0.25, 0, 0.0001, 12.5, 33.999999, 90};
  const double slack = 1e-9;
  for (const Form& f : forms) {
    for (double ra : ras) {
      const std::string text = FormatSexagesimal(ra, true, f.highPrecision, f.minutesOnly);
      const double back = ParseRaDecText(text, "").ra;
      EXPECT_LE(AngleDifference(back, ra, true), f.raHalfUnit + slack) << text;
      EXPECT_EQ(FormatSexagesimal(back, true, f.highPrecision, f.minutesOnly), text);
    }
    for (double dec : decs) {
      const std::string text = FormatSexagesimal(dec, false, f.highPrecision, f.minutesOnly);
      const double back = ParseRaDecText("", text).dec;
      EXPECT_LE(AngleDifference(back, dec, false), f.decHalfUnit + slack) << text;
      EXPECT_EQ(FormatSexagesimal(back, false, f.highPrecision, f.minutesOnly), text);
    }
    for (double ra : ras) {
      for (double dec : decs) {
        const std::string raText = FormatSexagesimal(ra, true, f.highPrecision, f.minutesOnly);
        const std::string decText = FormatSexagesimal(dec, false, f.highPrecision, f.minutesOnly);
        const auto pair = ParseCoordinatePair(raText + " " + decText);
        ASSERT_TRUE(pair) << raText << " " << decText;
        EXPECT_EQ(FormatSexagesimal(pair->ra, true, f.highPrecision, f.minutesOnly), raText);
        EXPECT_EQ(FormatSexagesimal(pair->dec, false, f.highPrecision, f.minutesOnly), decText);
      }
    }
  }
  // A negative Dec that rounds to zero prints with its minus and reads back as zero.
  EXPECT_EQ(ParseRaDecText("", FormatSexagesimal(-0.000001, false, false, false)).dec, 0.0);
}

}  // namespace
