#include "tracker/eval_graph_series.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/printf_text.h"
#include "tests/test_support.h"
#include "tracker/eval_graph_settings.h"

namespace {

EvalResult Result(int n, double match, double fwhm, double snr, double mag, double residual) {
  EvalResult r;
  r.matchCount = n;
  r.matchPercent = match;
  r.medianFwhm = fwhm;
  r.medianSnr = snr;
  r.limitMag = mag;
  r.medianResidual = residual;
  return r;
}

EvalResultSet Set(int index, double base) {
  EvalResultSet s;
  s.index = index;
  s.total = Result(100 + index, 90.0 + base, 2.0 + base, 30.0 + base, 18.0 + base, 0.5 + base);
  s.inner = Result(40 + index, 80.0 + base, 2.1 + base, 31.0 + base, 18.1 + base, 0.6 + base);
  s.outer = Result(60 + index, 70.0 + base, 2.2 + base, 32.0 + base, 18.2 + base, 0.7 + base);
  return s;
}

TEST(EvalGraphSeriesTest, PerImageSetsGrowTheSeries) {
  EvalGraphSeries series;
  AddEvalResultSet(series, Set(0, 0.0));
  AddEvalResultSet(series, Set(1, 0.25));
  AddEvalResultSet(series, Set(kEvalStackedIndex, 5.0));
  AddEvalResultSet(series, Set(kEvalSummaryIndex, 6.0));
  const EvalSeries& shift = SelectEvalSeries(series, kRegionTotal, kPropertyImageShift);
  ASSERT_EQ(shift.size(), 2u);
  EXPECT_EQ(shift[0].index, 0);
  EXPECT_EQ(shift[0].value, 0.0);  // the first image has no shift
  EXPECT_EQ(shift[1].value, 0.75);
  struct Case {
    std::int32_t region, property;
    double second;
  } const cases[] = {
      {kRegionTotal, kPropertyFwhm, 2.25},       {kRegionInner, kPropertySnr, 31.25},
      {kRegionOuter, kPropertyLimitMag, 18.45},  {kRegionInner, kPropertyMatchingStars, 80.25},
      {kRegionOuter, kPropertyImageShift, 0.95}, {7, 9, 2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region * 10 + c.property);
    const EvalSeries& s = SelectEvalSeries(series, c.region, c.property);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].index, 1);
    EXPECT_DOUBLE_EQ(s[1].value, c.second);
  }
  EXPECT_EQ(EvalSeriesName(kPropertyMatchingStars), "% Matching Stars");
}

TEST(EvalGraphSeriesTest, YRangeByScale) {
  const std::vector<double> fwhm = {2.0, 2.5, 2.25, 2.25, 2.75, 2.5};
  const std::vector<double> mags = {17.5, 18.0, 18.25, 17.75, 18.0};
  const std::vector<double> none;
  struct Case {
    const std::vector<double>* values;
    std::int32_t property, scale;
    double lo, hi;
  } const cases[] = {
      {&fwhm, kPropertyFwhm, kScaleFixed, 0, 10},
      {&fwhm, kPropertySnr, kScaleFixed, 0, 100},
      {&fwhm, kPropertyLimitMag, kScaleFixed, 9, 23},
      {&fwhm, kPropertyMatchingStars, kScaleFixed, 0, 100},
      {&fwhm, kPropertyImageShift, kScaleFixed, 0, 3},
      {&fwhm, kPropertyFwhm, kScaleMinMax, 2.0, 2.75},
      {&none, kPropertyFwhm, kScaleMinMax, 0, 1},
      {&fwhm, kPropertyFwhm, kScaleZeroMax, 0, 2.75},
      // Fences 1.5 and 3.25 widened by 1: int(1.5) - 1 and int(4.25) + 1.
      {&fwhm, kPropertyFwhm, kScaleOutlierBounds, 0, 5},
      // Fences 17 and 18.75 widened by 2.
      {&mags, kPropertyLimitMag, kScaleOutlierBounds, 15, 21},
      {&fwhm, kPropertySnr, kScaleOutlierBounds, 0, 14},
      {&mags, kPropertyMatchingStars, kScaleOutlierBounds, 0, 100},
      {&none, kPropertyImageShift, kScaleOutlierBounds, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PrintfText("property %i scale %i", c.property, c.scale));
    const EvalValueRange r = EvalGraphYRange(*c.values, c.property, c.scale);
    EXPECT_DOUBLE_EQ(r.lo, c.lo);
    EXPECT_DOUBLE_EQ(r.hi, c.hi);
  }
}

TEST(EvalGraphSeriesTest, OutlierBoundsNeverGoBelowZero) {
  const std::vector<std::vector<double>> lists = {
      {0.1, 0.2, 0.1, 9.0, 0.3}, {0.0}, {5.0, 5.0}, {-3.0, -1.0, -2.0, -2.5}, {250, 10, 95}};
  for (const auto& values : lists) {
    for (std::int32_t property = 0; property < 5; ++property) {
      const EvalValueRange r = EvalGraphYRange(values, property, kScaleOutlierBounds);
      EXPECT_GE(r.lo, 0.0);
      EXPECT_GT(r.hi, r.lo);
      if (property == kPropertyMatchingStars) {
        EXPECT_EQ(r.lo, 0.0);
        EXPECT_EQ(r.hi, 100.0);
      }
    }
  }
}

TEST(EvalGraphSeriesTest, CsvHoldsOneLinePerImageRow) {
  std::vector<EvalResultSet> sets = {Set(0, 0.0), Set(1, 0.5), Set(kEvalStackedIndex, 7.0),
                                     Set(kEvalSummaryIndex, 8.0)};
  const std::string csv = EvalResultsCsv(sets, 2);
  EXPECT_EQ(csv,
            "Img,N_Total,N_Inner,N_Outer,Match_Total,Match_Inner,Match_Outer,FWHM_Total,"
            "FWHM_Inner,FWHM_Outer,Mag_Total,Mag_Inner,Mag_Outer,Shift_Total,Shift_Inner,"
            "Shift_Outer\r\n"
            "1,100,40,60,90.00,80.00,70.00,2.00,2.10,2.20,18.00,18.10,18.20,0.50,0.60,0.70\r\n"
            "2,101,41,61,90.50,80.50,70.50,2.50,2.60,2.70,18.50,18.60,18.70,1.00,1.10,1.20\r\n");
  EXPECT_EQ(EvalResultsCsv(sets, 10).find("\r\n5,"), std::string::npos);
  EXPECT_NE(EvalResultsCsv(sets, 10).find("\r\n4,"), std::string::npos);
  EXPECT_EQ(EvalResultsCsv(sets, 0).find("\r\n1,"), std::string::npos);
}

}  // namespace
