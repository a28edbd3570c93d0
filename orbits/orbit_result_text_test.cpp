// The orbit window's texts: residual cells, the orbit box and the selection box.

#include "orbits/orbit_result_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/time_conversions.h"

namespace {

using Lines = std::vector<std::string>;

// 1.25 is exact in binary, so it is a true tie and shows halves going away from zero; printf alone
// would commonly give 1.2. 0.995 and -0.004 check that precision and sign follow the value before
// rounding.
TEST(OrbitResultTextTest, ResidualCells) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {0.456, "0.46+"}, {-0.456, "0.46-"}, {1.25, "1.3+"},   {-1.25, "1.3-"},   {0.0, "0.00+"},
      {0.995, "1.00+"}, {-1.0, "1.0-"},    {12.34, "12.3+"}, {-0.004, "0.00-"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatResidual(c.value), c.shown) << c.value;
}

TEST(OrbitResultTextTest, RightAscensionAndDeclinationCells) {
  EXPECT_EQ(FormatResidualRa(-0.001), "23 59 59.760");
  EXPECT_EQ(FormatResidualRa(0.0), "00 00 00.000");
  EXPECT_EQ(FormatResidualRa(360.0), "00 00 00.000");
  // 150 degrees are 10 hours and 15/3600 of a degree is one second of time, so this adds 1.2345 s,
  // which rounds to 1.235.
  EXPECT_EQ(FormatResidualRa(150.0 + 15.0 / 3600.0 * 1.2345), "10 00 01.235");
  EXPECT_EQ(FormatResidualRa(359.9999999), "00 00 00.000");  // rounds into the next day
  EXPECT_EQ(FormatResidualDec(-0.5), "-00 30 00.00");
  EXPECT_EQ(FormatResidualDec(0.0), "+00 00 00.00");
  EXPECT_EQ(FormatResidualDec(45.5 + 1.5 / 3600.0), "+45 30 01.50");
  // The gap to the pole is far below a hundredth of an arcsecond, so the carry runs through
  // seconds and minutes into the degrees.
  EXPECT_EQ(FormatResidualDec(-89.999999999), "-90 00 00.00");
}

TEST(OrbitResultTextTest, DatesRoundBeforeTheyAreSplit) {
  const double midnight = DateToJulianDate(2024, 2, 1, 0, 0, 0.0);
  EXPECT_EQ(FormatResidualDate(DateToJulianDate(2024, 3, 5, 6, 0, 0.0)), "2024-03-05.250000");
  // 1e-8 day is less than half of the last printed digit and rounds up into February. The 2e-6
  // below is two whole digits, so that date stays in January.
  EXPECT_EQ(FormatResidualDate(midnight - 1e-8), "2024-02-01.000000");
  EXPECT_EQ(FormatResidualDate(midnight - 2e-6), "2024-01-31.999998");
}

// 1/24 day and 3 days lie exactly on the limits and have to take the larger unit.
TEST(OrbitResultTextTest, TimespanUnits) {
  const struct {
    double days;
    const char* bracketed;
    const char* plain;
  } cases[] = {
      {0.02, "Timespan=[28.80 minutes]", "Timespan=28.80 minutes"},
      {1.0 / 24.0, "Timespan=[1.00 hours]", "Timespan=1.00 hours"},
      {0.5, "Timespan=[12.00 hours]", "Timespan=12.00 hours"},
      {3.0, "Timespan=[3.00 days]", "Timespan=3.00 days"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimespan(c.days, true), c.bracketed);
    EXPECT_EQ(FormatTimespan(c.days, false), c.plain);
  }
}

// Describes an orbit with few applicable elements. P, M and Q keep their default of 0, which hides
// their lines, and the tests that need them set them on their own copy.
OrbitResult SampleOrbit() {
  OrbitResult r;
  r.solution.name = "K24A01B";
  r.solution.perihelionJd = DateToJulianDate(2024, 5, 6, 12, 0, 0.0);
  r.solution.epochJd = DateToJulianDate(2024, 3, 31, 0, 0, 0.0);
  r.solution.values[kElementN] = 0.25;
  r.solution.values[kElementA] = -1.0;  // hyperbolic: no a
  r.solution.values[kElementE] = 1.02;
  r.solution.sigmas[kElementE] = 0.001;
  r.solution.h = 17.25;
  r.solution.g = 0.15;
  r.summary.residualCount = 12;
  r.summary.usedCount = 10;
  r.summary.firstJd = DateToJulianDate(2024, 3, 1, 0, 0, 0.0);
  // Half a day apart, which the heading shows as a span of 12.00 hours.
  r.summary.lastJd = r.summary.firstJd + 0.5;
  r.summary.rms = 0.123456;
  r.summary.pNeo = 0.5;
  r.summary.moids[2] = 0.0123;
  return r;
}

TEST(OrbitResultTextTest, OrbitTextShowsOnlyTheElementsThatApply) {
  const Lines lines = OrbitTextLines(SampleOrbit());
  // The seven heading lines do not depend on which elements apply, so they can be compared as a
  // block; the later ones are looked up by content.
  const Lines head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head,
            (Lines{"[K24A01B]", "From 12 observations (used=10)", " First obs=[2024 03 1.000000]",
                   "  Last obs=[2024 03 1.500000]", "  Timespan=[12.00 hours]",
                   "Perihelion=[2024 05 06.500000]", "     Epoch=[2024 03 31.0]"}));
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("n=[0.25000000] (0.00000000)"));
  EXPECT_TRUE(has("e=[1.02000000] (0.00100000)"));
  // q has no hidden state: even the default 0 gets its line.
  EXPECT_TRUE(has("q=[0.00000000] (0.00000000)"));
  EXPECT_TRUE(has("H=[17.25]"));
  EXPECT_TRUE(has("RMS Residual=[0.12346]"));
  EXPECT_TRUE(has("P_NEO=[50.000]"));
  EXPECT_TRUE(has("MOID   Earth=[0.012300]"));
  for (const char* absent : {"P=[", "M=[", "a=[", "Q=["})
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const std::string& l) {
      // rfind with position 0 can match only at the start of a line. Case counts, so the q line is
      // not taken for a Q line.
      return l.rfind(absent, 0) == 0;
    })) << absent;
  // Counted from the end because the number of element lines varies: dashes, credit line, address.
  EXPECT_EQ(lines[lines.size() - 3], std::string(45, '-'));
  EXPECT_EQ(lines[lines.size() - 2], "Orbit computation powered by Find_Orb:");
}

// Sets both P and M, since a zero in one would suppress the other, and replaces the negative a and
// zero Q that kept those lines away.
TEST(OrbitResultTextTest, PeriodAndMeanAnomalyShowTogether) {
  OrbitResult r = SampleOrbit();
  r.solution.values[kElementP] = 3.5;
  r.solution.values[kElementM] = 10.0;
  r.solution.values[kElementA] = 2.3;
  r.solution.values[kElementBigQ] = 3.1;
  const Lines lines = OrbitTextLines(r);
  for (const char* shown : {"P=[3.50000000] (0.00000000)", "M=[10.00000000] (0.00000000)",
                            "a=[2.30000000] (0.00000000)", "Q=[3.10000000] (0.00000000)"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), shown), lines.end()) << shown;
}

// Gives the shortest details box: the optional fields hold the absent mark -1.0 and the magnitude
// its own mark 99.0. Tests then switch on single fields.
ResidualObs Observation(double jd, double raResidual, double decResidual) {
  ResidualObs o;
  o.jd = jd;
  o.station = "G96";
  o.raResidual = raResidual;
  o.decResidual = decResidual;
  o.rate = 1.234;
  o.pa = 45.25;
  o.magnitude = 99.0;
  o.magnitudeResidual = -0.5;
  o.delta = 0.5;
  o.r = 1.25;
  for (double* v : {&o.elongation, &o.phase, &o.altitude, &o.azimuth, &o.sunAltitude, &o.sunAzimuth,
                    &o.timing, &o.shift})
    *v = -1.0;
  return o;
}

TEST(OrbitResultTextTest, OneSelectedObservation) {
  const ObsCodeList codes = {{"Mt. Lemmon Survey", "G96"}};
  ResidualObs o = Observation(2460000.5, 0.1, 0.2);
  // Holds a pointer to o, so the changes made to o further down show up without building the
  // selection again.
  const ResidualObs* one[] = {&o};
  // The empty fourth line is the altitude line with nothing to show; absent timing and shift give
  // no line at all. The angle 45.25 is an exact tie that printf takes to the even digit, 45.2,
  // unlike the residual cells.
  EXPECT_EQ(SelectionTextLines(one, &codes),
            (Lines{"Motion: 1.23 arcmin/hr at PA=45.2 deg", "Magnitude: n/a (computed=99.50)",
                   "Delta=0.500000 AU; r=1.250000 AU", "", "[Mt. Lemmon Survey]"}));
  o.magnitude = 18.25;
  o.elongation = 120.0;
  o.phase = 20.0;
  o.timing = 0.5;
  o.timingSigma = 0.0000025;
  o.shift = 1.5;
  o.shiftSigma = 0.25;
  o.azimuth = 180.0;  // without the altitude it is not shown
  o.sunAltitude = -20.0;
  o.sunAzimuth = 300.0;
  o.station = "XXX";
  EXPECT_EQ(SelectionTextLines(one, &codes),
            (Lines{"Motion: 1.23 arcmin/hr at PA=45.2 deg", "Magnitude: 18.2 (computed=18.75)",
                   "Delta=0.500000 AU; r=1.250000 AU; Elong=120.0; Phase=20.0",
                   "Time (obs) 0.5000000 +/- 2.5us", "Shift(obs) 1.500000 +/- 0.250000",
                   "Sun alt -20.0; Sun az 300.0",
                   "Unrecognized observatory code; ObsCodes.htm may need updating."}));
  // With the altitude present, the azimuth of 180 set earlier appears as well. The line is at
  // index 5 because the time and shift lines now come before it.
  o.altitude = 30.0;
  EXPECT_EQ(SelectionTextLines(one, nullptr).back(),
            "ObsCodes.htm file not found (unable to show observatory info)");
  EXPECT_EQ(SelectionTextLines(one, nullptr)[5],
            "Obj alt 30.0; Obj az 180.0; Sun alt -20.0; Sun az 300.0");
}

TEST(OrbitResultTextTest, SeveralSelectedObservationsInTimeOrder) {
  const double t = DateToJulianDate(2024, 3, 1, 0, 0, 0.0);
  ResidualObs later = Observation(t + 0.5, 0.3, -1.5);
  ResidualObs earlier = Observation(t, 0.1, 0.5);
  // Given latest first, so the expected first and last dates prove the sorting.
  const ResidualObs* two[] = {&later, &earlier};
  // The declination residuals -1.5 and 0.5 have mean -0.5 and lie 1.0 either side of it; dividing
  // by the count less one would give 1.414. The largest residual, 1.5, also comes from declination
  // with its sign dropped.
  EXPECT_EQ(SelectionTextLines(two, nullptr),
            (Lines{"First Selected Obs=[2024 03 1.000000]", " Last Selected Obs=[2024 03 1.500000]",
                   "Timespan=12.00 hours; max residual = [1.500]",
                   "Mean RA residual =  0.200 +/- 0.100", "Mean DE residual = -0.500 +/- 1.000"}));
  EXPECT_EQ(SelectionTextLines({}, nullptr), Lines{"No observation selected."});
}

}  // namespace
