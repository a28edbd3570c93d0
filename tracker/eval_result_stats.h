#pragma once
// The statistics of an image evaluation: a measured star into a category's lists, the medians,
// the limiting magnitude and the match share of a picture, the summary over the images, and the
// log texts of a set.

#include <string>
#include <vector>

#include "tracker/eval_result.h"

inline constexpr double kEvalShiftThreshold = 3.0;  // pixels: a larger shift counts in shiftCount

struct EvalStarSample {
  double residual = -1.0;  // negative: none
  double fwhm = 0.0;       // arcseconds
  double snr = 0.0;
  double magnitude = 0.0;  // the catalog's generic magnitude
  bool cleanPeak = false;
};

void AccumulateEvalStar(EvalResult& result, const EvalStarSample& star, bool firstImage);
// firstImageCategory: the same category of the first image's set, null while evaluating it.
void FinalizeEvalResult(EvalResult& result, double snrLimit, const EvalResult* firstImageCategory);
// k: the index of the source's image.
void AddToSummary(const EvalResult& source, EvalResult& summary, int k);
void FinalizeSummary(EvalResult& summary);

// "N=[...] res=[...](...) fwhm=[...] snr=[...] mag=[...]", total/inner/outer each.
std::string EvalSetLogText(const EvalResultSet& set);
// The field centre in degrees and sexagesimal, and its size in arcminutes and degrees.
std::vector<std::string> FieldGeometryLines(const EvalResultSet& set);
