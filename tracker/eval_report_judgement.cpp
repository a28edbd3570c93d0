/*
 * Sorts values into good, warning and failed, and derives the pass verdicts of a result set from
 * the T2 limits. The verdict comparisons are strict, so a median equal to T2 passes, while the
 * range functions count that value as failed.
 */
#include "tracker/eval_report_judgement.h"

#include <functional>

namespace {

bool AnyCategory(const EvalResultSet& set, const std::function<bool(const EvalResult&)>& test) {
  return test(set.total) || test(set.inner) || test(set.outer);
}

}  // namespace

EvalRange LowerIsBetterRange(double value, double t1, double t2) {
  if (value < t1) return EvalRange::kGood;
  if (value < t2) return EvalRange::kWarning;
  return EvalRange::kFailed;
}

// Expects t1 above t2: with 60 and 25, a value of 60.0 is a warning and 25.0 has failed.
EvalRange HigherIsBetterRange(double value, double t1, double t2) {
  if (value > t1) return EvalRange::kGood;
  if (value > t2) return EvalRange::kWarning;
  return EvalRange::kFailed;
}

EvalRange ShiftRange(double shift, const EvalImagesSettings& s) {
  return LowerIsBetterRange(shift, s.T1_IS, s.T2_IS);
}

EvalRange MatchRange(double percent, const EvalImagesSettings& s) {
  return HigherIsBetterRange(percent, s.T1_SM, s.T2_SM);
}

EvalImagesVerdicts JudgeEvalResultSet(const EvalResultSet& set, const EvalImagesSettings& s,
                                      const EvalImagesVerdicts& before) {
  // Only the plate verdict can survive from before; the other two are set again on each call, so a
  // later good set clears an earlier failure.
  EvalImagesVerdicts v = before;
  const bool firstImage = set.index == 0;
  if (firstImage)
    v.platePassed =
        !AnyCategory(set, [&](const EvalResult& r) { return r.medianResidual > s.T2_PS; });
  v.matchPassed = !AnyCategory(set, [&](const EvalResult& r) { return r.matchPercent < s.T2_SM; });
  v.shiftPassed = firstImage || !AnyCategory(set, [&](const EvalResult& r) {
                    return r.medianResidual > s.T2_IS;
                  });
  return v;
}
