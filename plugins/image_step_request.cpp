#include "plugins/image_step_request.h"

#include "tracker/eval_report_judgement.h"

EvaluationTable MakeEvaluationTable(const EvalResultSet& first, const EvalResultSet& summary,
                                    const EvalResultSet& field, const EvalImagesSettings& s) {
  EvaluationTable t;
  t.centerRa = field.centreRa;
  t.centerDec = field.centreDec;
  t.widthArcmin = field.widthArcmin;
  t.heightArcmin = field.heightArcmin;
  t.diagArcmin = field.diagArcmin;
  t.limitingMag = summary.total.limitMag;
  t.medianSnr = summary.total.medianSnr;
  t.medianFwhm = summary.total.medianFwhm;
  t.medianResidual = first.total.medianResidual;
  EvalResultSet firstImage = first;
  firstImage.index = 0;
  EvalResultSet later = summary;
  later.index = kEvalSummaryIndex;
  t.passedPlateResiduals = JudgeEvalResultSet(firstImage, s, {}).platePassed;
  const EvalImagesVerdicts v = JudgeEvalResultSet(later, s, {});
  t.passedMatchStarPct = v.matchPassed;
  t.passedImageShift = v.shiftPassed;
  return t;
}
