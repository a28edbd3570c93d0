#pragma once
// What a script's image-processing step asks of the program, and what the step gives back.

#include <string>
#include <variant>
#include <vector>

#include "astrometry/align_request.h"
#include "astrometry/plate_solve_state.h"
#include "improc/debayer_request.h"
#include "improc/drizzle_request.h"
#include "improc/merge_request.h"
#include "improc/script_processing_requests.h"
#include "tracker/eval_images_settings.h"
#include "tracker/eval_result.h"
#include "tracker/test_target_settings.h"

// Test targets and the shuffle: an empty folder is the step's default folder.
struct TargetStepRequest {
  TestTargetSettings settings;
  std::string outputFolder;
};
struct ShuffleStepRequest {
  std::string outputFolder;
};

using ImageStepRequest =
    std::variant<ScriptCalibrationRequest, ScriptResizeRequest, DebayerCallerRequest,
                 PlateSolveOptions, ScriptAlignRequest, DrizzleCallerRequest, EvalImagesSettings,
                 TargetStepRequest, ShuffleStepRequest, MergeOptions>;

// The evaluation as a script reads it.
struct EvaluationTable {
  double centerRa = 0.0, centerDec = 0.0;
  double widthArcmin = 0.0, heightArcmin = 0.0, diagArcmin = 0.0;
  double limitingMag = 0.0, medianSnr = 0.0, medianFwhm = 0.0, medianResidual = 0.0;
  bool passedPlateResiduals = false, passedMatchStarPct = false, passedImageShift = false;
};

// The plate residuals of the first image's set, the image shifts, match percentages and
// magnitudes of the summary and the field of field, judged as the evaluation report judges them.
EvaluationTable MakeEvaluationTable(const EvalResultSet& first, const EvalResultSet& summary,
                                    const EvalResultSet& field, const EvalImagesSettings& settings);

struct ImageStepResult {
  bool ok = false;
  std::vector<std::string> folders;  // resize: the folders written, in byte order
  EvaluationTable evaluation;        // evaluate
};
