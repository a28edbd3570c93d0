/*
 * Checks the point builder, the set queries and the H-G formula against hand-worked values and a
 * numpy calculation. The Points fixture keeps one session and one options object per test; tests
 * add sets, adjust their entries through the returned reference, then build and compare. Options
 * written by one build are still there for the next one in the same test.
 */
#include "lightcurves/lightcurve_points.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/python_oracle.h"

namespace {

// Holds the session the points refer to, so their entry and set pointers stay good while a test
// inspects them.
struct Points : ::testing::Test {
  PhotometrySession session;
  LightcurveOptions options;
  LightcurvePointList points;
  std::vector<LightcurveLegendEntry> legend;

  // Entries lie 0.01 day apart from jd0 on, all in band V. The returned reference survives later
  // Add calls because the session holds sets by pointer, but not sets.clear().
  PhotoSet& Add(std::vector<double> mags, double jd0, bool selected = true) {
    auto set = std::make_unique<PhotoSet>(0);
    set->selected = selected;
    for (double m : mags) {
      PhotoEntry e;
      e.jd = jd0;
      jd0 += 0.01;
      e.magMeasured = m;
      SetFieldText(e.bandText, "V");
      set->Add(e);
    }
    session.sets.push_back(std::move(set));
    session.Renumber();
    return *session.sets.back();
  }
  void Build() {
    // The builder appends to the list, so a second build would otherwise double the points.
    points.clear();
    BuildLightcurvePoints(session, points, legend, options);
  }
  std::vector<double> Mags() const {
    std::vector<double> m;
    for (const auto& p : points) m.push_back(p.magnitude);
    return m;
  }
};

TEST_F(Points, MagnitudesTimesAndLegend) {
  PhotoSet& a = Add({12, 12.5}, 2460000.7);
  PhotoSet& b = Add({13}, 2460001.2);
  // Expected magnitudes: 12 + 0.5 = 12.5, and 12.5 + 0.25 + 0.5 - 0.125 = 13.125. These fractions
  // are exact in binary, which allows the comparison without a tolerance.
  a.magOffset = 0.5;
  a.entries[1]->magOffset = 0.25;
  a.entries[1]->magCorrection2 = 0.125;
  // Moves this entry to 2460001.21, just past b's 2460001.2, so it becomes the latest point
  // although its set starts first.
  a.entries[1]->timeOffset = 0.5;
  a.entries[1]->highlight = 1;
  SetFieldText(b.entries[0]->bandText, "R");
  // Bit 1 alone, so only magCorrection2 is subtracted.
  options.correctionFlags = 2;
  Build();
  EXPECT_EQ(Mags(), (std::vector<double>{12.5, 13.125, 13}));
  EXPECT_DOUBLE_EQ(points[1].time, 2460001.21);
  EXPECT_EQ(points[1].highlighted, 1);
  EXPECT_EQ(a.entries[1]->highlight, 0);
  EXPECT_EQ(points[2].legendIndex, 2460000 + 2);
  ASSERT_EQ(legend.size(), 2u);
  // The legend keeps the raw date, without the half-day offset.
  EXPECT_EQ(legend[0].lastJd, a.entries[1]->jd);
  EXPECT_EQ(options.bandText, "V");
  EXPECT_FALSE(options.singleBand);
  // The reference is the measured magnitude, before the set's 0.5 offset.
  EXPECT_EQ(options.referenceMeasured, 12.0);
  const LightcurveExtents x = GetExtents(points);
  EXPECT_EQ(x.brightest, &points[0]);
  EXPECT_EQ(x.faintest, &points[1]);
  EXPECT_EQ(x.latest, &points[1]);
  EXPECT_DOUBLE_EQ(x.middleMagnitude, (12.5 + 13.125) / 2);
}

TEST_F(Points, OutlierRejectionByQuartiles) {
  options.rejectOutliers = true;
  options.outlierFactor = 1.5;
  Add({14, 12, 13, 11}, 2460000.5);
  Build();
  EXPECT_EQ(Mags(), (std::vector<double>{14, 12, 13, 11}));  // four: untouched, in order
  session.sets.clear();
  // With quartiles 10.2 and 10.7 the fence reaches 0.75 beyond them, from 9.45 to 11.45, and only
  // 30 falls outside.
  Add({10, 10.1, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7, 10.8, 30}, 2460000.5);
  Build();
  EXPECT_EQ(points.size(), 9u);  // q1 10.2, q3 10.7 (positions 2 and 7)
  EXPECT_EQ(points.front().magnitude, 10.0);
  // A zero factor puts the fence on the quartiles themselves; values equal to them stay.
  options.outlierFactor = 0;
  Build();
  EXPECT_EQ(Mags(), (std::vector<double>{10.2, 10.3, 10.4, 10.5, 10.6, 10.7}));
}

TEST_F(Points, NoSetInUseKeepsTheReference) {
  Add({12, 13}, 2460000.5, false);
  // Unselected, yet its earlier date makes its 11 the reference.
  Add({11}, 2460000.1, false);
  Build();
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(legend.empty());
  EXPECT_TRUE(options.referenceValid);
  EXPECT_EQ(options.referenceMeasured, 11.0);
  EXPECT_FALSE(SetsHaveLightTimeCorrection(session, options));
}

TEST_F(Points, LightTimeCorrectionNeedsEveryFirstEntry) {
  PhotoSet& a = Add({12}, 2460000.5);
  PhotoSet& b = Add({12}, 2460000.5);
  // One corrected set out of two isn't enough.
  a.entries[0]->hasJdLtc = 1;
  EXPECT_FALSE(SetsHaveLightTimeCorrection(session, options));
  b.entries[0]->hasJdLtc = 1;
  EXPECT_TRUE(SetsHaveLightTimeCorrection(session, options));
}

TEST_F(Points, TitleObject) {
  PhotoSet& set = Add({12}, 2460000.5);
  struct Case {
    const char *number, *name, *desig, *title;
  } cases[] = {{"433", "Eros", "", "433 Eros"},
               {"1", "", "", "(1)"},
               {"1", "1", "", "(1)"},
               {"5", "2024 AB1", "", "(5)"},
               {"0", "Ceres", "", "Ceres"},
               {"", "", "2024 AB1", "2024 AB1"}};
  // Each case writes all three fields, so nothing carries over from the one before.
  for (const Case& c : cases) {
    SetFieldText(set.metadata->objectNumber, c.number);
    SetFieldText(set.metadata->objectName, c.name);
    SetFieldText(set.metadata->mpcDesig, c.desig);
    EXPECT_EQ(GetLightcurveTitleObject(session, options), c.title);
  }
  // The last case left number and name empty, so clearing the designation leaves nothing to show.
  SetFieldText(set.metadata->mpcDesig, "");
  EXPECT_EQ(GetLightcurveTitleObject(session, options), std::nullopt);
}

TEST(ReducedMagnitudeTest, MatchesTheHgFormula) {
  // The tuples must stay in the same order as the cases below, since results are read back one by
  // one. The third has phase 0, where both phase terms are 1.
  const auto output = varnu::test::PythonOutput("import numpy as np", R"(
for m, r, d, a, g in [(14.2, 2.1, 1.3, 12.0, 0.15), (16.0, 1.2, 0.3, 45.0, 0.25), (12.0, 1.5, 0.6, 0.0, 0.15)]:
    t = np.tan(np.radians(a) / 2)
    f = (1 - g) * np.exp(-3.33 * t ** 0.63) + g * np.exp(-1.87 * t ** 1.22)
    print('%.12f' % (m - 5 * np.log10(r * d) + 2.5 * np.log10(f)))
)");
  if (!output) GTEST_SKIP() << "python3-numpy is not installed (scripts/setup installs it)";
  std::istringstream values(*output);
  struct Case {
    double m, r, d, a, g;
  } cases[] = {
      {14.2, 2.1, 1.3, 12.0, 0.15}, {16.0, 1.2, 0.3, 45.0, 0.25}, {12.0, 1.5, 0.6, 0, 0.15}};
  for (const Case& c : cases) {
    PhotoEntry e;
    e.magMeasured = c.m;
    e.distSun = c.r;
    e.distEarth = c.d;
    e.phase = c.a;
    ComputeReducedMagnitude(e, c.g);
    double expected = 0;
    values >> expected;
    EXPECT_NEAR(e.magReduced, expected, 1e-9);
  }
  PhotoEntry none;
  none.magMeasured = 12;
  // A stale value, to show that missing distances reset it to 0.
  none.magReduced = 5;
  ComputeReducedMagnitude(none, 0.15);
  EXPECT_EQ(none.magReduced, 0.0);
}

}  // namespace
