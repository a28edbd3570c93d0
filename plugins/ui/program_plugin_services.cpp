#include "plugins/ui/program_plugin_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "astrometry/plate_solve_run.h"
#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "improc/debayer_run.h"
#include "improc/drizzle_run.h"
#include "improc/merge_images.h"
#include "orbits/find_orb_config.h"
#include "orbits/known_object_settings.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "plugins/plugin_registry.h"
#include "reports/active_observatory.h"
#include "review/post_run_chain.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/express_mode_loader.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/image_set_port.h"
#include "shell/plugin_waiter.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/eval_images_run.h"
#include "tracker/stack_images.h"
#include "tracker/test_target.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

template <typename F>
auto OnMain(F work) {
  using R = decltype(work());
  if constexpr (std::is_void_v<R>) {
    platform::RunOnMainThread(work);
  } else {
    R result{};
    platform::RunOnMainThread([&] { result = work(); });
    return result;
  }
}

}  // namespace

void ProgramPluginServices::Log(std::string_view text) {
  const std::string line(text);
  OnMain([&] { main_.OnProgressLogLine(line, kLogBitStamp); });
}

void ProgramPluginServices::MessageBox(std::string_view text, std::string_view caption) {
  platform::MessageBox(main_.GetSafeHwnd(), text, caption,
                       platform::MB_OK | platform::MB_ICONINFORMATION);
}

void ProgramPluginServices::PostUiTasks() {
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(MSG_PLUGIN_UI_TASKS));
}

void ProgramPluginServices::AddWaiter(const std::shared_ptr<PluginWaiter>& waiter) {
  OnMain([&] { main_.pluginWaiters.push_back(waiter); });
}

void ProgramPluginServices::RemoveWaiter(const std::shared_ptr<PluginWaiter>& waiter) {
  OnMain([&] { std::erase(main_.pluginWaiters, waiter); });
}

bool ProgramPluginServices::SelectObservatory(int id, std::optional<std::string_view> code,
                                              std::optional<std::u16string_view> label) {
  const std::optional<std::string> c = code ? std::optional<std::string>(*code) : std::nullopt;
  const std::optional<std::u16string> l =
      label ? std::optional<std::u16string>(*label) : std::nullopt;
  return OnMain([&] {
    const bool found = SelectActiveObservatory(id, c, l);
    if (found) main_.OnObservatoryChanged();
    return found;
  });
}

void ProgramPluginServices::Exit() {
  std::fflush(nullptr);
  std::_Exit(0);
}

int ProgramPluginServices::ImageCount() {
  return OnMain(
      [&] { return main_.imageSet ? static_cast<int>(main_.imageSet->RunEntries().size()) : 0; });
}

std::vector<std::string> ProgramPluginServices::ImagePaths() {
  return OnMain([&] {
    std::vector<std::string> paths;
    if (main_.imageSet)
      for (const RunImageEntry& e : main_.imageSet->RunEntries()) paths.push_back(e.path);
    return paths;
  });
}

bool ProgramPluginServices::RunEnded() {
  return !main_.runActive.load() && main_.slices.AllDone() && !main_.trackStage.Busy() &&
         !main_.mergeStage.Busy() && !main_.finishThread.Busy();
}

PluginStepResult ProgramPluginServices::LoadImages() {
  const std::string refusal = OnMain([&] {
    if (main_.runActive.load()) return std::string("Processing already in progress.");
    main_.runMode = -1;
    return main_.StartProcessing(false);
  });
  if (!refusal.empty()) return {false, refusal};
  platform::WaitUntil([&] { return !main_.runActive.load(); });
  const bool loaded = OnMain([&] { return main_.FirstFrame() != nullptr; });
  return loaded ? PluginStepResult{true, "Success"} : PluginStepResult{false, main_.loadError};
}

bool ProgramPluginServices::SaveImages(bool removeWcs) {
  return OnMain([&] {
    const bool ok = main_.SaveProcessedImages(removeWcs);
    main_.removeWcsOnSave = false;
    return ok;
  });
}

void ProgramPluginServices::Cleanup() {
  OnMain([&] { main_.SetProcessingComplete(true); });
}

void ProgramPluginServices::ResetFileList(bool clearList) {
  OnMain([&] {
    if (main_.ExpressChainInStep()) return;
    main_.ResetProcessing();
    if (clearList && main_.imageSet) main_.imageSet->ClearList();
  });
}

bool ProgramPluginServices::AddOutput() {
  const std::optional<std::string> folder = OnMain([&]() -> std::optional<std::string> {
    const ImgFrame* first = main_.FirstFrame();
    if (!first) return std::nullopt;
    return first->outputFolder;
  });
  // Step code 19 starts nothing after the add.
  return folder && ::ExpressMode(main_.GetSafeHwnd(), 19, *folder, &main_, false, true);
}

PluginStepResult ProgramPluginServices::RunTracker(bool synthetic, const ScriptRunParams& params,
                                                   PluginWaiter& waiter) {
  const char* failed = "Tracker failed";
  std::uint64_t ticket = 0;
  const bool started = OnMain([&] {
    if (!main_.FirstFrame() || !RunEnded()) return false;
    main_.scriptRunParams = params;
    main_.scriptRunParams.ScriptRunActive = true;
    main_.scriptRunActive = true;
    main_.trackerManual = 0;
    main_.runMode = synthetic ? 3 : 22;
    main_.abortRequested = false;
    main_.runAborted = false;
    ticket = waiter.Begin();
    const bool ok = StackImages(main_) && main_.trackingStarted.load();
    if (!ok) {
      main_.scriptRunParams.ScriptRunActive = false;
      main_.scriptRunActive = false;
    }
    return ok;
  });
  if (!started) return {false, failed};
  const auto limit =
      params.AutoTimeoutInMinutes > 0
          ? std::chrono::milliseconds(static_cast<long long>(params.AutoTimeoutInMinutes * 60000))
          : std::chrono::duration_cast<std::chrono::milliseconds>(kStepLimit);
  const bool ended = waiter.WaitFor(
      ticket, [this] { return RunEnded(); }, limit);
  const bool aborted = OnMain([&] {
    main_.scriptRunParams.ScriptRunActive = false;
    main_.scriptRunActive = false;
    if (!ended) main_.abortRequested = true;
    return main_.runAborted.load() || !ended;
  });
  return aborted ? PluginStepResult{false, failed} : PluginStepResult{true, "Tracker completed."};
}

bool ProgramPluginServices::WaitForMainWindow(PluginWaiter& waiter,
                                              const std::function<bool()>& start,
                                              const std::function<bool()>& finished) {
  std::uint64_t ticket = 0;
  const bool started = OnMain([&] {
    ticket = waiter.Begin();
    main_.scriptRunParams.ScriptRunActive = true;
    main_.scriptRunActive = true;
    const bool ok = start();
    if (!ok) {
      main_.scriptRunParams.ScriptRunActive = false;
      main_.scriptRunActive = false;
    }
    return ok;
  });
  if (!started) return false;
  const bool ended = waiter.WaitFor(ticket, finished, kStepLimit);
  OnMain([&] {
    main_.scriptRunParams.ScriptRunActive = false;
    main_.scriptRunActive = false;
  });
  return ended;
}

PluginStepResult ProgramPluginServices::RunVerify() {
  const bool prepared = OnMain([&] {
    CAutoRunDlg& autoRun = *window_.AutoRun();
    return CreateOutputDirectory(autoRun) && CleanOutputDirectory(autoRun) &&
           CreateTrackDirectory(autoRun, false) && main_.LoadStarCatalog(false);
  });
  if (prepared) platform::WaitUntil([&] { return !main_.catalogThread.Busy(); });
  return prepared ? PluginStepResult{true, "Verify completed."}
                  : PluginStepResult{false, "Verify failed"};
}

// The saving steps of the automatic run, with the step flag set while they run.
bool ProgramPluginServices::RunAutoRunStep(std::string_view step) {
  if (step == "perform_step_create_obs") {
    // Off the main thread, as the automatic run makes them: they wait for its windows.
    CAutoRunDlg* autoRun = OnMain([&] {
      main_.scriptRunParams.ScriptRunActive = true;
      main_.scriptRunActive = true;
      return window_.AutoRun();
    });
    const bool made = CreateObservations(*autoRun);
    OnMain([&] {
      main_.scriptRunParams.ScriptRunActive = false;
      main_.scriptRunActive = false;
    });
    return made;
  }
  return OnMain([&] {
    CAutoRunDlg& autoRun = *window_.AutoRun();
    main_.scriptRunParams.ScriptRunActive = true;
    bool ok = false;
    if (step == "perform_step_save_tracks") {
      ok = SaveTracks(autoRun);
    } else if (step == "perform_step_save_zero_motion") {
      ok = SaveStackZeroMotion(autoRun);
    } else {
      const bool saved[] = {SaveDatasetEphemerides(autoRun), SaveDoneFile(autoRun),
                            CopyObsFileToOutputDirectory(autoRun)};
      ok = saved[0] && saved[1] && saved[2];
    }
    main_.scriptRunParams.ScriptRunActive = false;
    return ok;
  });
}

PluginStepResult ProgramPluginServices::RunTrackerStep(std::string_view step,
                                                       const ScriptRunParams& params,
                                                       PluginWaiter& waiter) {
  struct Texts {
    std::string_view step;
    const char* done;
    const char* failed;
  };
  static constexpr Texts kTexts[] = {
      {"perform_step_verify", "Verify completed.", "Verify failed"},
      {"perform_step_confidence", "Compute confidence completed.", "Compute confidence failed"},
      {"perform_step_known_objects", "Known objects completed.", "Known objects failed"},
      {"perform_step_create_obs", "CreateObs completed.", "CreateObs failed"},
      {"perform_step_save_tracks", "SaveTracks completed.", "SaveTracks failed"},
      {"perform_step_save_zero_motion", "SaveZeroMotion completed.", "SaveZeroMotion failed"},
      {"perform_step_finish", "StepFinish completed.", "StepFinish failed"},
  };
  const auto* texts = std::find_if(std::begin(kTexts), std::end(kTexts),
                                   [&](const Texts& t) { return t.step == step; });
  if (texts == std::end(kTexts)) return {false, std::string(step) + " failed"};
  OnMain([&] {
    const bool active = main_.scriptRunParams.ScriptRunActive;
    main_.scriptRunParams = params;
    main_.scriptRunParams.ScriptRunActive = active;
  });
  bool ok = false;
  if (step == "perform_step_verify") {
    return RunVerify();
  } else if (step == "perform_step_confidence") {
    ok = WaitForMainWindow(
        waiter,
        [&] {
          CTrackNavigatorDlg* navigator = window_.TrackNavigator();
          if (!navigator || !navigator->IsWindow()) return false;
          platform::PostMessage(navigator->GetSafeHwnd(),
                                platform::MakeMessage(review::kMsgAutoRunStage, 5, 0));
          return true;
        },
        [] { return true; });
  } else if (step == "perform_step_known_objects") {
    ok = WaitForMainWindow(
        waiter,
        [&] {
          if (!params.SyntheticRun) {
            CFastTrackerResultsDlg* results = window_.FastTrackerResults();
            if (!results || !results->IsWindow()) return false;
            if (params.MatchTypeFast != 0) return results->StartKnownObjectMatch();
            results->StartArtSatMatch();
            return true;
          }
          CTrackNavigatorDlg* navigator = window_.TrackNavigator();
          return navigator && navigator->IsWindow() && navigator->StartKnownObjectMatch();
        },
        [] { return true; });
  } else {
    ok = RunAutoRunStep(step);
  }
  return {ok, ok ? texts->done : texts->failed};
}

int ProgramPluginServices::TrackCount(bool synthetic) {
  return OnMain([&] {
    if (!synthetic) return static_cast<int>(main_.fastTracks.size());
    const ImgFrame* first = main_.FirstFrame();
    return first ? static_cast<int>(first->tracks.size()) : 0;
  });
}

ScriptRunParams& ProgramPluginServices::RunParams() {
  return main_.scriptRunParams;
}

bool ProgramPluginServices::ViewerOpen() {
  return OnMain([&] { return window_.ImageViewer() != nullptr; });
}

std::pair<int, int> ProgramPluginServices::Crosshair() {
  return OnMain([&] {
    const CImgViewerDlg* viewer = window_.ImageViewer();
    return viewer ? std::pair<int, int>{viewer->centreX, viewer->centreY} : std::pair<int, int>{};
  });
}

void ProgramPluginServices::ResetView() {
  OnMain([&] {
    if (CImgViewerDlg* viewer = window_.ImageViewer()) viewer->SendCommand(kCmdResetView);
  });
}

std::optional<ViewerPixels> ProgramPluginServices::DisplayedPixels() {
  return OnMain([&]() -> std::optional<ViewerPixels> {
    CImgViewerDlg* viewer = window_.ImageViewer();
    const ImgFrame* first = main_.FirstFrame();
    if (!viewer || !first) return std::nullopt;
    const ShownPixels shown = viewer->GetDisplayedPixels();
    const std::size_t n = static_cast<std::size_t>(first->width()) * first->height();
    if (shown.pixels.size() < n) return std::nullopt;
    return ViewerPixels{first->width(), first->height(),
                        std::vector<std::uint16_t>(shown.pixels.begin(), shown.pixels.begin() + n)};
  });
}

void ProgramPluginServices::ShowPixels(const ViewerPixels& image) {
  OnMain([&] {
    if (CImgViewerDlg* viewer = window_.ImageViewer()) viewer->ShowExternalImage(image.pixels);
  });
}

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
    const bool ok =
        main.ProcessImages(subsets, std::nullopt, r, &folders, false) && !main.runAborted.load();
    return {ok, {folders.begin(), folders.end()}, {}};
  }
  ImageStepResult operator()(const DebayerCallerRequest& r) const {
    return Outcome(Debayer(main, &r));
  }
  ImageStepResult operator()(const ScriptAlignRequest& r) const {
    return Outcome(main.RunAlign2(false, &r));
  }
  ImageStepResult operator()(const DrizzleCallerRequest& r) const {
    return Outcome(Drizzle(main, &r));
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
  if (main_.runAborted.load()) result.ok = false;
  EndFrameStep();
  return result;
}

ImageStepResult ProgramPluginServices::RunPlateSolve(const PlateSolveOptions& options) {
  PlateSolveState* state = OnMain([&]() -> PlateSolveState* {
    PlateSolveState& s = main_.EnsurePlateSolveState();
    if (s.busy || s.threadRunning || !RunEnded() || !s.Start(&options)) return nullptr;
    StartPlateSolveThread(s);
    return &s;
  });
  if (!state) return {};
  // The run's end reaches the main window before its thread ends.
  platform::WaitUntil([state] { return !state->threadRunning.load(); });
  return Outcome(OnMain([&] { return state->solved; }));
}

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
  if (evaluated && run.Summary() && !run.ImageSets().empty()) {
    result.ok = !main_.runAborted.load();
    result.evaluation =
        MakeEvaluationTable(run.ImageSets().front(), *run.Summary(), run.Current(), settings);
  }
  if (!result.ok) result.evaluation = EvaluationTable{};
  EndFrameStep();
  return result;
}

void ProgramPluginServices::OpenViewer(PluginWaiter& waiter) {
  WaitForMainWindow(
      waiter,
      [&] {
        main_.OnViewImages();
        return main_.runActive.load();
      },
      [this] { return RunEnded(); });
}

bool ProgramPluginServices::LoadKnownObjects(const std::string& csvPath, PluginWaiter& waiter) {
  return WaitForMainWindow(
      waiter,
      [&] {
        CImgViewerDlg* viewer = window_.ImageViewer();
        KnownObjectSettings known;
        const ImgFrame* first = main_.FirstFrame();
        // The refusals that would leave the wait without an end.
        if (!viewer || !LoadKnownObjectSettings(known) || !first || !first->plateSolutionValid()) {
          if (viewer) viewer->LoadKnownObjects();  // says why, as it does for a user
          return false;
        }
        KnownObjectsJob& job = main_.knownObjectsJob;
        job.outputPath = csvPath.substr(0, 8191);
        job.active = true;
        job.byScript = true;
        viewer->LoadKnownObjects();
        return true;
      },
      [this] { return !main_.knownObjectsJob.active; });
}

bool ProgramPluginServices::AttachEphemeris(PluginWaiter& waiter) {
  const std::string path = OnMain([&] { return main_.scriptRunParams.ObsFilePath; });
  if (!FileExists(path)) {
    Log("Specified observations file does not exist.");
    return false;
  }
  FindOrbConfig config;
  if (!LoadFindOrbConfig(config, nullptr, false) || config.mode != kFindOrbLocal) {
    Log("This feature requires local Find_Orb.");
    return false;
  }
  const bool ended = WaitForMainWindow(
      waiter,
      [&] {
        main_.scriptEphemerisOutcome = 0;
        CAutoRunDlg* autoRun = window_.AutoRun();
        platform::PostMessage(autoRun->GetSafeHwnd(),
                              platform::MakeMessage(review::kMsgAutoRunStage, 11, 0));
        return true;
      },
      [this] { return main_.scriptEphemerisOutcome.load() != 0; });
  return ended && main_.scriptEphemerisOutcome.load() == 1;
}

bool ProgramPluginServices::FramesLoaded() {
  return OnMain([&] { return main_.FirstFrame() != nullptr; });
}

std::string ProgramPluginServices::ExecutablePath() {
  return GetExeFolder() + "/varnu";
}

void ProgramPluginServices::SendHostMessage(std::string_view name, int id, std::string_view text) {
  window_.Plugins().SendHostMessage(name, id, text);
}
