#include "plugins/image_step_request.h"

#include <gtest/gtest.h>

namespace {

EvalResultSet Set(double residual, double matchPercent) {
  EvalResultSet s;
  for (EvalResult* r : {&s.total, &s.inner, &s.outer}) {
    r->medianResidual = residual;
    r->matchPercent = matchPercent;
  }
  return s;
}

// The first image's set holds plate residuals in arcseconds, the summary image shifts in pixels:
// each flag judges its own number.
TEST(EvaluationTableTest, FlagsJudgeResidualsShiftsAndMatchesApart) {
  struct Case {
    const char* name;
    double plateResidual, shift, matchPercent;
    bool plate, shiftOk, match;
  } cases[] = {
      {"large residual, small shift", 2.0, 0.3, 80.0, false, true, true},
      {"small residual, large shift", 0.5, 1.5, 80.0, true, false, true},
      {"both at their limits", 1.8, 1.1, 25.0, true, true, true},
      {"few matching stars", 0.5, 0.3, 20.0, true, true, false},
  };
  const EvalImagesSettings settings;  // T2_PS 1.8, T2_IS 1.1, T2_SM 25
  for (const Case& c : cases) {
    EvalResultSet first = Set(c.plateResidual, 100.0);
    EvalResultSet summary = Set(c.shift, c.matchPercent);
    summary.total.limitMag = 18.5;
    EvalResultSet field;
    field.centreRa = 150.0;
    field.diagArcmin = 42.0;
    const EvaluationTable t = MakeEvaluationTable(first, summary, field, settings);
    EXPECT_EQ(t.passedPlateResiduals, c.plate) << c.name;
    EXPECT_EQ(t.passedImageShift, c.shiftOk) << c.name;
    EXPECT_EQ(t.passedMatchStarPct, c.match) << c.name;
    EXPECT_EQ(t.medianResidual, c.plateResidual) << c.name;
    EXPECT_EQ(t.limitingMag, 18.5);
    EXPECT_EQ(t.centerRa, 150.0);
    EXPECT_EQ(t.diagArcmin, 42.0);
  }
}

}  // namespace
