// The processing steps a script runs: the engines over the loaded frames on the step's worker
// thread, the plate solver over the set's files and the evaluation after its star catalog.
#include <set>

#include "astrometry/plate_solve_run.h"
#include "imagemodel/img_frame.h"
#include "improc/debayer_run.h"
#include "improc/drizzle_run.h"
#include "plugins/ui/on_main_thread.h"
#include "plugins/ui/program_plugin_services.h"
#include "shell/runs/merge_images_run.h"
#include "shell/skyloom_dlg.h"
#include "tracker/eval_images_run.h"
#include "tracker/test_target.h"

// Checks and claims the program in one call on the main thread, so no other run can start in
// between. It refuses without frames, during a run or while the star catalogue loads. The abort
// flags are cleared so that an earlier abort does not fail this step. Each true needs one
// EndFrameStep, or runActive stays set.
bool ProgramPluginServices::BeginFrameStep() {
  return OnMain([&] {
    if (!main_.FirstFrame() || !RunEnded() || main_.catalogThread.Busy()) return false;
    main_.runActive = true;
    main_.abortRequested = false;
    main_.runAborted = false;
    return true;
  });
}

void ProgramPluginServices::EndFrameStep() {
  OnMain([&] {
    main_.runActive = false;
    main_.ResetStatus();
  });
}

namespace {

ImageStepResult Outcome(bool ok) {
  ImageStepResult result;
  result.ok = ok;
  return result;
}

// The engines of the steps over the loaded frames, on the step's worker thread.
struct FrameStep {
  CSkyloomDlg& main;

  ImageStepResult operator()(const ScriptCalibrationRequest& r) const {
    main.calibrationMode = 1;
    bool subsets = false;
    return {main.ProcessImages(subsets, r, std::nullopt, nullptr, false), {}, {}};
  }
  ImageStepResult operator()(const ScriptResizeRequest& r) const {
    main.calibrationMode = 2;
    bool subsets = false;
    std::set<std::string> folders;
    // An aborted resize counts as failed, yet the folders gathered so far are still returned,
    // sorted and without duplicates by the set.
    const bool ok =
        main.ProcessImages(subsets, std::nullopt, r, &folders, false) && !main.runAborted.load();
    return {ok, {folders.begin(), folders.end()}, {}};
  }
  ImageStepResult operator()(const DebayerCallerRequest& r) const {
    return Outcome(Debayer(main, main, main.debayerRequest, &r));
  }
  ImageStepResult operator()(const ScriptAlignRequest& r) const {
    return Outcome(main.RunAlign2(false, &r));
  }
  ImageStepResult operator()(const DrizzleCallerRequest& r) const {
    return Outcome(Drizzle(main, main, main.drizzleRequest, &r));
  }
  ImageStepResult operator()(const TargetStepRequest& r) const {
    return Outcome(InjectTestTargets(main, r.settings, r.outputFolder));
  }
  ImageStepResult operator()(const ShuffleStepRequest& r) const {
    return Outcome(ShuffleImagesToFolder(main, r.outputFolder));
  }
  ImageStepResult operator()(const MergeOptions& r) const {
    return Outcome(MergeImages(main, false, &r));
  }
  // Served apart: they do not hold the frames the same way.
  ImageStepResult operator()(const PlateSolveOptions&) const { return {}; }
  // std::visit needs an overload for each alternative of the request, so these two exist although
  // RunImageStep takes both types out before the visit.
  ImageStepResult operator()(const EvalImagesSettings&) const { return {}; }
};

}  // namespace

ImageStepResult ProgramPluginServices::RunImageStep(const ImageStepRequest& request) {
  if (const auto* options = std::get_if<PlateSolveOptions>(&request))
    return RunPlateSolve(*options);
  if (const auto* settings = std::get_if<EvalImagesSettings>(&request))
    return RunEvaluate(*settings);
  if (!BeginFrameStep()) return {};
  ImageStepResult result = std::visit(FrameStep{main_}, request);
  // An engine may return true although the run was aborted, so the flag has the last word.
  if (main_.runAborted.load()) result.ok = false;
  EndFrameStep();
  return result;
}

ImageStepResult ProgramPluginServices::RunPlateSolve(const PlateSolveOptions& options) {
  PlateSolveState* state = OnMain([&]() -> PlateSolveState* {
    PlateSolveState& s = main_.EnsurePlateSolveState();
    // Start comes last in the chain, so it runs only when no solve or other run is in progress.
    if (s.busy || s.threadRunning || !RunEnded() || !s.Start(&options)) return nullptr;
    StartPlateSolveThread(s);
    return &s;
  });
  if (!state) return {};
  // The run's end reaches the main window before its thread ends.
  platform::WaitUntil([state] { return !state->threadRunning.load(); });
  return Outcome(OnMain([&] { return state->solved; }));
}

// Works in two stages, because BeginFrameStep refuses while the catalogue thread is busy: start
// the loading, wait for it, then claim the frames. BeginFrameStep checks again, since another run
// may have begun during the wait.
ImageStepResult ProgramPluginServices::RunEvaluate(const EvalImagesSettings& settings) {
  ImageStepResult result;
  const bool started = OnMain([&] {
    return main_.FirstFrame() && RunEnded() && main_.evalImages && !main_.evalImages->Running() &&
           main_.LoadStarCatalog(false);
  });
  if (!started) return result;
  platform::WaitUntil([&] { return !main_.catalogThread.Busy(); });
  if (!BeginFrameStep()) return result;
  const bool evaluated = main_.evalImages->EvalImages(false, &settings);
  const EvalImagesRun& run = *main_.evalImages;
  // The table is made from the first image set, so the sets must not be empty when front() is
  // called.
  if (evaluated && run.Summary() && !run.ImageSets().empty()) {
    result.ok = !main_.runAborted.load();
    result.evaluation =
        MakeEvaluationTable(run.ImageSets().front(), *run.Summary(), run.Current(), settings);
  }
  // After an abort the table may already be filled; it is emptied so that a failed step hands out
  // no partial evaluation.
  if (!result.ok) result.evaluation = EvaluationTable{};
  EndFrameStep();
  return result;
}
