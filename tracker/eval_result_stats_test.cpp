#include "tracker/eval_result_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/python_oracle.h"

namespace {

EvalStarSample Star(double residual, bool peak, double snr = 50.0, double magnitude = 12.0) {
  return {residual, 2.0, snr, magnitude, peak};
}

TEST(EvalResultStats, OnlyCleanPeaksGiveResidualsAndOnlyLaterImagesCountShifts) {
  for (bool first : {true, false}) {
    EvalResult r;
    AccumulateEvalStar(r, Star(0.4, true), first);
    AccumulateEvalStar(r, Star(3.5, true), first);
    AccumulateEvalStar(r, Star(2.0, false), first);  // no clean peak
    AccumulateEvalStar(r, Star(-1.0, true), first);  // saturated: no residual
    EXPECT_EQ(r.residualList, (std::vector<double>{0.4, 3.5})) << first;
    EXPECT_EQ(r.shiftCount, first ? 0 : 1) << first;
    EXPECT_EQ(r.fwhmList.size(), 4u);
    EXPECT_EQ(r.snrMagPairs.size(), 4u);
  }
}

// Magnitudes on the line m = 22 - 2.5 log10(SNR): the limit at SNR 10 is 19.5.
TEST(EvalResultStats, LimitingMagnitudeFromTheFittedLine) {
  struct Case {
    double limit, expected;
  } cases[] = {{10.0, 19.5}, {0.0, 19.5}, {100.0, 17.0}};
  for (const Case& c : cases) {
    EvalResult r;
    for (double snr : {5.0, 12.0, 40.0, 300.0})
      AccumulateEvalStar(r, Star(-1.0, false, snr, 22.0 - 2.5 * std::log10(snr)), true);
    FinalizeEvalResult(r, c.limit, nullptr);
    EXPECT_NEAR(r.limitMag, c.expected, 1e-9) << c.limit;
  }
  EvalResult same;  // one SNR only: no slope, the mean magnitude
  AccumulateEvalStar(same, Star(-1.0, false, 30.0, 14.0), true);
  AccumulateEvalStar(same, Star(-1.0, false, 30.0, 16.0), true);
  FinalizeEvalResult(same, 10.0, nullptr);
  EXPECT_DOUBLE_EQ(same.limitMag, 15.0);
  EvalResult none;
  FinalizeEvalResult(none, 10.0, nullptr);
  EXPECT_EQ(none.limitMag, 0.0);
  EXPECT_EQ(none.medianFwhm, 0.0);
  EXPECT_EQ(none.medianResidual, 0.0);
}

TEST(EvalResultStats, MatchPercentAgainstTheFirstImage) {
  EvalResult first;
  for (int i = 0; i < 4; ++i) AccumulateEvalStar(first, Star(0.1, true), true);
  FinalizeEvalResult(first, 10.0, nullptr);
  EXPECT_EQ(first.matchCount, 4);
  EXPECT_EQ(first.matchPercent, 100.0);

  EvalResult later;
  for (int i = 0; i < 6; ++i) AccumulateEvalStar(later, Star(0.2, true), false);
  FinalizeEvalResult(later, 10.0, &first);
  EXPECT_EQ(later.matchPercent, 150.0);
  EXPECT_DOUBLE_EQ(later.medianResidual, 0.2);

  EvalResult empty;
  FinalizeEvalResult(empty, 10.0, nullptr);
  FinalizeEvalResult(later, 10.0, &empty);
  EXPECT_EQ(later.matchPercent, 0.0);
}

EvalResult Picture(double fwhm, double residual, double match, int shifts, int matches) {
  EvalResult r;
  r.medianFwhm = fwhm;
  r.medianResidual = residual;
  r.matchPercent = match;
  r.shiftCount = shifts;
  r.matchCount = matches;
  r.medianSnr = 40.0;
  r.limitMag = 18.0;
  return r;
}

TEST(EvalResultStats, SummaryLeavesTheFirstImageOutOfShiftsAndMatches) {
  EvalResult summary;
  AddToSummary(Picture(2.0, 0.9, 100.0, 0, 10), summary, 0);  // plate residual, arcseconds
  AddToSummary(Picture(2.4, 0.2, 90.0, 1, 9), summary, 1);
  AddToSummary(Picture(3.0, 0.4, 70.0, 2, 8), summary, 2);
  FinalizeSummary(summary);
  EXPECT_EQ(summary.residualList, (std::vector<double>{0.2, 0.4}));
  EXPECT_DOUBLE_EQ(summary.medianResidual, 0.3);
  EXPECT_DOUBLE_EQ(summary.matchPercent, 80.0);
  EXPECT_DOUBLE_EQ(summary.medianFwhm, 2.4);
  EXPECT_EQ(summary.shiftCount, 1);
  EXPECT_EQ(summary.matchCount, 9);

  EvalResult one;
  AddToSummary(Picture(2.0, 0.9, 100.0, 0, 10), one, 0);
  FinalizeSummary(one);
  EXPECT_EQ(one.matchPercent, 100.0);
  EXPECT_TRUE(one.residualList.empty());
  EXPECT_EQ(one.medianResidual, 0.0);
}

TEST(EvalResultStats, LogTextOrdersTotalInnerOuter) {
  EvalResultSet s;
  s.total = Picture(2.345, 0.1234, 100, 3, 120);
  s.inner = Picture(2.0, 0.05, 100, 1, 80);
  s.outer = Picture(3.0, 0.25, 100, 2, 40);
  s.outer.medianSnr = 12.34;
  s.outer.limitMag = 17.125;
  EXPECT_EQ(EvalSetLogText(s),
            "N=[120/80/40] res=[0.123/0.050/0.250](3/1/2) fwhm=[2.35/2.00/3.00] "
            "snr=[40.0/40.0/12.3] mag=[18.00/18.00/17.12]");
}

// The sexagesimal field centre against astropy's formatting of the same angles.
TEST(EvalResultStats, FieldCentreInHoursAndDegrees) {
  const std::pair<double, double> centres[] = {
      {10.684708, 41.26875}, {150.0, -0.5}, {299.99, -29.123456}, {0.001, 89.99}};
  std::ostringstream args;
  args.precision(17);
  for (const auto& [ra, dec] : centres) args << ra << ' ' << dec << ' ';
  const auto oracle = varnu::test::PythonOutput(
      "import sys\nfrom astropy.coordinates import Angle\nimport astropy.units as u",
      "v = [float(a) for a in sys.argv[1].split()]\n"
      "for ra, dec in zip(v[0::2], v[1::2]):\n"
      "  print(Angle(ra, u.deg).to_string(unit=u.hour, sep=' ', precision=2, pad=True) + ', ' +\n"
      "        Angle(dec, u.deg).to_string(unit=u.deg, sep=' ', precision=1, pad=True,\n"
      "                                    alwayssign=True))\n",
      {args.str()});
  if (!oracle) GTEST_SKIP() << "python3 with astropy is missing";
  std::istringstream expected(*oracle);
  for (const auto& [ra, dec] : centres) {
    EvalResultSet s;
    s.centreRa = ra;
    s.centreDec = dec;
    s.widthArcmin = 30.0;
    s.heightArcmin = 15.0;
    const std::vector<std::string> lines = FieldGeometryLines(s);
    std::string line;
    std::getline(expected, line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Field center: (RA H:M:S, Dec D:M:S) = (" + line + ").");
    EXPECT_EQ(lines[3], "Field size: 0.5000 x 0.2500 degrees");
  }
  EvalResultSet s;
  s.centreRa = 10.684708;
  s.centreDec = 41.26875;
  EXPECT_EQ(FieldGeometryLines(s)[0], "Field center: (RA,Dec) = (10.685, 41.269) deg.");
}

}  // namespace
