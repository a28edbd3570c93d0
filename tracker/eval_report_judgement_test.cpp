/*
 * Checks the range functions at their limits and the verdicts over sequences of result sets. The
 * verdict cases feed each result back in as the next call's previous verdicts, since the plate
 * verdict depends on what came before.
 */
#include "tracker/eval_report_judgement.h"

#include <gtest/gtest.h>

namespace {

// A limit belongs to the worse range: 1.0 is no longer good when lower is better, and 2.0 is only
// a warning when higher is better.
TEST(EvalReportJudgementTest, RangesAtTheirLimits) {
  struct Case {
    double value;
    EvalRange lower, higher;  // with t1 = 1, t2 = 2 and with t1 = 2, t2 = 1
  };
  const Case cases[] = {
      {0.5, EvalRange::kGood, EvalRange::kFailed},
      {1.0, EvalRange::kWarning, EvalRange::kFailed},
      {1.5, EvalRange::kWarning, EvalRange::kWarning},
      {2.0, EvalRange::kFailed, EvalRange::kWarning},
      {250.0, EvalRange::kFailed, EvalRange::kGood},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerIsBetterRange(c.value, 1.0, 2.0), c.lower) << c.value;
    EXPECT_EQ(HigherIsBetterRange(c.value, 2.0, 1.0), c.higher) << c.value;
  }
}

// Gives all three categories the same values; failedCategory 0, 1 or 2 then spoils total, inner or
// outer, and a negative one spoils none.
EvalResultSet SetOf(int index, double residual, double match, int failedCategory = -1) {
  EvalResultSet s;
  s.index = index;
  for (EvalResult* r : {&s.total, &s.inner, &s.outer}) {
    r->medianResidual = residual;
    r->matchPercent = match;
  }
  // One category alone past the limits.
  EvalResult* cats[] = {&s.total, &s.inner, &s.outer};
  if (failedCategory >= 0) {
    cats[failedCategory]->medianResidual = 9.0;
    cats[failedCategory]->matchPercent = 1.0;
  }
  return s;
}

TEST(EvalReportJudgementTest, EachVerdictIsJudgedOnTheSetsThatHoldItsValue) {
  const EvalImagesSettings s;  // plate 1.8 arcsec, match 25 %, shift 1.1 px
  struct Step {
    EvalResultSet set;
    EvalImagesVerdicts after;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Where one category suffices, outer fails set 0 and inner fails set 1; set 2 is within the
  // limits and restores match and shift, but not the plate verdict.
  const Case cases[] = {
      {"a first-image plate residual past the shift limit is no shift",
       {{SetOf(0, 1.5, 100.0), {true, true, true}}}},
      {"the first image's plate verdict holds through the later sets",
       {{SetOf(0, 2.0, 100.0), {false, true, true}},
        {SetOf(1, 0.2, 90.0), {false, true, true}},
        {SetOf(kEvalSummaryIndex, 0.2, 90.0), {false, true, true}}}},
      {"a shift past the plate limit fails the shift only",
       {{SetOf(0, 0.4, 100.0), {true, true, true}},
        {SetOf(kEvalSummaryIndex, 2.5, 90.0), {true, true, false}}}},
      {"one category suffices",
       {{SetOf(0, 0.4, 100.0, 2), {false, false, true}},
        {SetOf(1, 0.2, 90.0, 1), {false, false, false}},
        {SetOf(2, 0.2, 90.0), {false, true, true}}}},
      {"the limit itself passes", {{SetOf(0, 1.8, 25.0), {true, true, true}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from all false shows that the first image's set really sets each verdict instead of
    // passing on a default.
    EvalImagesVerdicts v{false, false, false};
    for (const Step& step : c.steps) {
      v = JudgeEvalResultSet(step.set, s, v);
      EXPECT_EQ(v.platePassed, step.after.platePassed) << step.set.index;
      EXPECT_EQ(v.matchPassed, step.after.matchPassed) << step.set.index;
      EXPECT_EQ(v.shiftPassed, step.after.shiftPassed) << step.set.index;
    }
  }
}

}  // namespace
