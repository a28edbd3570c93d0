#pragma once
// How the image evaluation report judges a result set against the limits of the evaluation
// settings: the range of one value and the three verdicts.

#include "tracker/eval_images_settings.h"
#include "tracker/eval_result.h"

enum class EvalRange { kGood, kWarning, kFailed };

// Residuals and shifts: below t1 good, below t2 warning, else failed.
EvalRange LowerIsBetterRange(double value, double t1, double t2);
// Match percentages: above t1 good, above t2 warning, else failed.
EvalRange HigherIsBetterRange(double value, double t1, double t2);

EvalRange ShiftRange(double shift, const EvalImagesSettings& s);
EvalRange MatchRange(double percent, const EvalImagesSettings& s);

// The verdicts after this set arrived. The plate residual exists only in the first image's set,
// an image shift only in the others: each verdict is judged where its value is, and the plate
// verdict of the first image holds until the next evaluation.
EvalImagesVerdicts JudgeEvalResultSet(const EvalResultSet& set, const EvalImagesSettings& s,
                                      const EvalImagesVerdicts& before);
