/*
 * Serves plug-in scripts by driving the main dialog and the viewer and result windows. Short
 * requests are one lambda given to OnMain, which blocks until the main thread has run it and hands
 * back its result. Tracker runs and window stages start their work that way, then wait on the
 * calling thread: a ticket from PluginWaiter::Begin is taken before the start, and WaitFor returns
 * when a condition read from main_ holds or the time limit passes. During such a wait
 * ScriptRunActive and scriptRunActive mark main_ as driven by a script. RunTrackerStep picks the
 * helper for a named step and turns its outcome into text.
 */
#include "plugins/ui/program_plugin_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "comets/cobs_submission.h"
#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "orbits/find_orb_config.h"
#include "orbits/known_object_settings.h"
#include "photometry/ui/comet_photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "plugins/plugin_registry.h"
#include "plugins/plugin_waiter.h"
#include "plugins/ui/on_main_thread.h"
#include "reports/active_observatory.h"
#include "review/post_run_chain.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/express_mode_loader.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/observatory_in_force.h"
#include "shell/runs/stack_images.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/tracker_settings.h"
#include "viewer/ui/img_viewer_dlg.h"

void ProgramPluginServices::Log(std::string_view text) {
  // Lambdas here capture locals by reference, which works because OnMain returns only after the
  // lambda has run; a call that merely posted would leave them dangling.
  const std::string line(text);
  OnMain([&] { main_.OnProgressLogLine(line, kLogBitStamp); });
}

void ProgramPluginServices::MessageBox(std::string_view text, std::string_view caption) {
  platform::MessageBox(main_.GetSafeHwnd(), text, caption,
                       platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Posts and returns at once, unlike the OnMain calls, so the caller must not assume that the tasks
// have run when this returns.
void ProgramPluginServices::PostUiTasks() {
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(MSG_PLUGIN_UI_TASKS));
}

// The list is changed on the main thread, where the program also walks it to wake the waiters.
// Each call adds one more entry, while RemoveWaiter erases every equal one, so a waiter added
// twice is gone after one removal.
void ProgramPluginServices::AddWaiter(const std::shared_ptr<PluginWaiter>& waiter) {
  OnMain([&] { main_.pluginWaiters.push_back(waiter); });
}

void ProgramPluginServices::RemoveWaiter(const std::shared_ptr<PluginWaiter>& waiter) {
  OnMain([&] { std::erase(main_.pluginWaiters, waiter); });
}

bool ProgramPluginServices::SelectObservatory(int id, std::optional<std::string_view> code,
                                              std::optional<std::u16string_view> label) {
  // Makes owning strings of the views. An absent code or label stays nullopt, which keeps it
  // distinct from one that is present but empty.
  const std::optional<std::string> c = code ? std::optional<std::string>(*code) : std::nullopt;
  const std::optional<std::u16string> l =
      label ? std::optional<std::u16string>(*label) : std::nullopt;
  return OnMain([&] {
    const bool found = shell::SelectActiveObservatory(id, c, l);
    // The rest of the program is told only when the selection succeeded; an observatory that is
    // not found triggers no change notice.
    if (found) main_.OnObservatoryChanged();
    return found;
  });
}

void ProgramPluginServices::Exit() {
  // _Exit runs no destructors and no atexit handlers and flushes no streams, so buffered stdio
  // output would be lost without this call. The null argument flushes every open output stream.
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

// A run goes on after runActive drops: slices, tracking, merging and the finishing thread may
// still be at work. Testing runActive alone would let a script's next step start on top of them.
bool ProgramPluginServices::RunEnded() {
  return !main_.runActive.load() && main_.slices.AllDone() && !main_.trackStage.Busy() &&
         !main_.mergeStage.Busy() && !main_.finishThread.Busy();
}

PluginStepResult ProgramPluginServices::LoadImages() {
  // StartProcessing answers with the reason it refused, empty when the run has begun. The wait
  // below stays outside this call, so the main thread is not held by the lambda while the images
  // load.
  const std::string refusal = OnMain([&] {
    if (main_.runActive.load()) return std::string("Processing already in progress.");
    main_.runMode = -1;
    return main_.StartProcessing(false);
  });
  if (!refusal.empty()) return {false, refusal};
  // Until the run thread has posted its end too, so that its wake comes before the next step.
  platform::WaitUntil([&] { return !main_.runActive.load() && !main_.runThread.Busy(); });
  // Loading counts as successful when at least one frame is there; otherwise the script gets the
  // text left in loadError.
  const bool loaded = OnMain([&] { return main_.FirstFrame() != nullptr; });
  return loaded ? PluginStepResult{true, "Success"} : PluginStepResult{false, main_.loadError};
}

bool ProgramPluginServices::SaveImages(bool removeWcs) {
  return OnMain([&] {
    const bool ok = main_.SaveProcessedImages(removeWcs);
    // Cleared after success and failure alike, so that one save's choice does not carry over to
    // the next.
    main_.removeWcsOnSave = false;
    return ok;
  });
}

void ProgramPluginServices::Cleanup() {
  OnMain([&] { main_.SetProcessingComplete(true); });
}

void ProgramPluginServices::ResetFileList(bool clearList) {
  OnMain([&] {
    // While the express chain is in a step, neither the processing state nor the list is touched.
    // The caller is not told, since the method returns nothing.
    if (main_.ExpressChainInStep()) return;
    main_.ResetProcessing();
    if (clearList && main_.imageSet) main_.imageSet->ClearList();
  });
}

bool ProgramPluginServices::AddOutput() {
  // Only the folder name is fetched on the main thread, as a copy, so no frame pointer is used
  // after the lambda. With no frame loaded the result is nullopt and ExpressMode is not called.
  const std::optional<std::string> folder = OnMain([&]() -> std::optional<std::string> {
    const ImgFrame* first = main_.FirstFrame();
    if (!first) return std::nullopt;
    return first->outputFolder;
  });
  // Step code 19 starts nothing after the add.
  return folder && ::ExpressMode(main_.GetSafeHwnd(), 19, *folder, &main_, false, true);
}

// Starts a tracker run on the loaded frames and blocks until the whole run has ended, was aborted
// or ran out of time. A refusal is reported with its reason, as in "Tracker failed: no images are
// loaded"; a run that started and then failed gives the bare "Tracker failed".
PluginStepResult ProgramPluginServices::RunTracker(bool synthetic, const ScriptRunParams& params,
                                                   PluginWaiter& waiter) {
  const std::string failed = "Tracker failed";
  std::uint64_t ticket = 0;
  std::string refusal;
  const bool started = OnMain([&] {
    if (!main_.FirstFrame())
      refusal = "no images are loaded";
    else if (!RunEnded())
      refusal = "processing already in progress";
    // Leaves before anything in main_ is changed, so a refused call cannot disturb the parameters,
    // mode or flags of a run in progress.
    if (!refusal.empty()) return false;
    main_.scriptRunParams = params;
    // Must follow the copy above, which overwrites the flag with whatever the caller's params
    // held.
    main_.scriptRunParams.ScriptRunActive = true;
    main_.scriptRunActive = true;
    main_.trackerManual = 0;
    main_.runMode = synthetic ? 3 : 22;
    // Both marks may be left from an earlier run; a stale runAborted would make this run count as
    // failed at the end.
    main_.abortRequested = false;
    main_.runAborted = false;
    // Taken before the work starts, so the ticket already exists when the run ends, however
    // quickly that happens.
    ticket = waiter.Begin();
    // Success needs both: StackImages must accept the run, and tracking must really have begun.
    // Otherwise the flags are taken back here, because the code after the wait is not reached.
    const bool ok = StackImages(main_) && main_.trackingStarted.load();
    if (!ok) {
      refusal = "the tracker did not start";
      main_.scriptRunParams.ScriptRunActive = false;
      main_.scriptRunActive = false;
    }
    return ok;
  });
  if (!started) return {false, failed + ": " + refusal};
  // A positive time-out replaces the step limit: 30 minutes become 30 * 60000 = 1,800,000 ms. Zero
  // or a negative number falls back to kStepLimit, 12 hours or 43,200,000 ms.
  const auto limit =
      params.AutoTimeoutInMinutes > 0
          ? std::chrono::milliseconds(static_cast<long long>(params.AutoTimeoutInMinutes * 60000))
          : std::chrono::duration_cast<std::chrono::milliseconds>(kStepLimit);
  const bool ended = waiter.WaitFor(
      ticket, [this] { return RunEnded(); }, limit);
  const bool aborted = OnMain([&] {
    main_.scriptRunParams.ScriptRunActive = false;
    main_.scriptRunActive = false;
    // After a time-out the run is asked to stop, but this method does not wait until it has. A
    // tracker step that follows at once can therefore be refused with "processing already in
    // progress".
    if (!ended) main_.abortRequested = true;
    // A run left without frames (all excluded, or reset) found nothing.
    return main_.runAborted.load() || !ended || !main_.FirstFrame();
  });
  return aborted ? PluginStepResult{false, failed} : PluginStepResult{true, "Tracker completed."};
}

// The common frame of steps that the main window ends. The flags go up before start, so the work
// it launches finds them set, and they come down on all three ways out: refusal, end and time-out.
// After a time-out the work itself is not told to stop.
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

// Runs a stage that reports through scriptStageOutcome: 0 while it is going, 1 for success, any
// other value for failure.
PluginStepResult ProgramPluginServices::RunStage(PluginWaiter& waiter,
                                                 const std::function<std::string()>& start,
                                                 std::string_view done, std::string_view failed) {
  std::string refusal;
  const bool ended = WaitForMainWindow(
      waiter,
      [&] {
        // Without this reset, the outcome of an earlier stage would satisfy the condition below
        // and end the wait at once.
        main_.scriptStageOutcome = 0;
        refusal = start();
        return refusal.empty();
      },
      [this] { return main_.scriptStageOutcome.load() != 0; });
  // A refusal and a time-out both leave ended false; the refusal text tells them apart. The result
  // is then, for example, "Known objects failed: the match did not start", while a time-out gives
  // the failed text alone.
  if (!refusal.empty()) return {false, std::string(failed) + ": " + refusal};
  const bool ok = ended && main_.scriptStageOutcome.load() == 1;
  return {ok, std::string(ok ? done : failed)};
}

std::string ProgramPluginServices::StartConfidence() {
  CTrackNavigatorDlg* navigator = window_.TrackNavigator();
  // The pointer can outlast its window, hence the second test. An empty return value means that
  // the computation has started.
  if (!navigator || !navigator->IsWindow()) return "no track navigator is open";
  TrackerSettings settings;
  LoadTrackerSettings2(settings);
  if (!navigator->ComputeAllConfidence(settings)) return "the navigator has no track to compute";
  return {};
}

std::string ProgramPluginServices::StartKnownObjects(const ScriptRunParams& params) {
  // SyntheticRun chooses the window whose tracks are matched: the navigator, or else the
  // fast-tracker results. For the latter, a MatchTypeFast of 0 means the satellite match and any
  // other value the known-object match.
  if (params.SyntheticRun) {
    CTrackNavigatorDlg* navigator = window_.TrackNavigator();
    if (!navigator || !navigator->IsWindow()) return "no track navigator is open";
    return navigator->StartKnownObjectMatch() ? std::string() : "the match did not start";
  }
  CFastTrackerResultsDlg* results = window_.FastTrackerResults();
  if (!results || !results->IsWindow()) return "no fast-tracker results window is open";
  if (params.MatchTypeFast != 0)
    return results->StartKnownObjectMatch() ? std::string() : "the match did not start";
  // StartArtSatMatch is called without a result to check, so a match already running has to be
  // refused beforehand.
  if (results->MatchingArtSats()) return "a satellite match is in progress";
  results->StartArtSatMatch();
  return {};
}

PluginStepResult ProgramPluginServices::RunVerify() {
  const bool prepared = OnMain([&] {
    CAutoRunDlg& autoRun = *window_.AutoRun();
    // Each part runs only if the one before it succeeded, so a directory that cannot be made or
    // cleaned also keeps the star catalogue from being loaded.
    return CreateOutputDirectory(autoRun) && CleanOutputDirectory(autoRun) &&
           CreateTrackDirectory(autoRun, false) && main_.LoadStarCatalog(false);
  });
  // The catalogue is read on its own thread after LoadStarCatalog has returned. The wait is
  // skipped when the preparation failed.
  if (prepared) platform::WaitUntil([&] { return !main_.catalogThread.Busy(); });
  return prepared ? PluginStepResult{true, "Verify completed."}
                  : PluginStepResult{false, "Verify failed"};
}

// The saving steps of the automatic run, with the step flag set while they run.
bool ProgramPluginServices::RunAutoRunStep(std::string_view step) {
  // Takes one of four step names. A name matching none of the three tested here is handled as the
  // finishing step, so the caller must have checked it; RunTrackerStep does so with its table.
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
      // An array instead of a && chain, so that all three are attempted, in this order, even when
      // an earlier one fails; the step succeeds only if each did.
      const bool saved[] = {SaveDatasetEphemerides(autoRun), SaveDoneFile(autoRun),
                            CopyObsFileToOutputDirectory(autoRun)};
      ok = saved[0] && saved[1] && saved[2];
    }
    main_.scriptRunParams.ScriptRunActive = false;
    return ok;
  });
}

// Runs one named step with the given parameters. An unknown name is answered with the name itself,
// "abc" giving "abc failed", before the stored parameters are touched.
PluginStepResult ProgramPluginServices::RunTrackerStep(std::string_view step,
                                                       const ScriptRunParams& params,
                                                       PluginWaiter& waiter) {
  struct Texts {
    std::string_view step;
    const char* done;
    const char* failed;
  };
  // A step added here also needs its own branch below or in RunAutoRunStep; otherwise it passes
  // the lookup and ends up as the finishing step.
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
    // The flag tells whether a script run is going on now, which the caller's copy may not
    // reflect, so it survives the replacement of the other parameters.
    const bool active = main_.scriptRunParams.ScriptRunActive;
    main_.scriptRunParams = params;
    main_.scriptRunParams.ScriptRunActive = active;
  });
  if (step == "perform_step_verify") return RunVerify();
  if (step == "perform_step_confidence")
    return RunStage(
        waiter, [this] { return StartConfidence(); }, texts->done, texts->failed);
  if (step == "perform_step_known_objects")
    return RunStage(
        waiter, [&] { return StartKnownObjects(params); }, texts->done, texts->failed);
  const bool ok = RunAutoRunStep(step);
  return {ok, ok ? texts->done : texts->failed};
}

int ProgramPluginServices::TrackCount(bool synthetic) {
  return OnMain([&] {
    // The two kinds of run keep their tracks in different places: fast tracks in main_, synthetic
    // ones in the first frame. Without frames the synthetic count is 0.
    if (!synthetic) return static_cast<int>(main_.fastTracks.size());
    const ImgFrame* first = main_.FirstFrame();
    return first ? static_cast<int>(first->tracks.size()) : 0;
  });
}

// Hands out the live object, not a copy. RunTracker and RunTrackerStep assign over it, and
// AttachEphemeris takes ObsFilePath from it.
ScriptRunParams& ProgramPluginServices::RunParams() {
  return main_.scriptRunParams;
}

bool ProgramPluginServices::ViewerOpen() {
  return OnMain([&] { return window_.ImageViewer() != nullptr; });
}

std::pair<int, int> ProgramPluginServices::Crosshair() {
  return OnMain([&] {
    const CImgViewerDlg* viewer = window_.ImageViewer();
    // Without a viewer the answer is (0, 0), which is also a possible position; ViewerOpen tells
    // the two apart.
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
    // Widening the width first makes the product a size_t; as int, 50000 * 50000 would overflow.
    const std::size_t n = static_cast<std::size_t>(first->width()) * first->height();
    // Fewer pixels than the frame has would make the copy read past the end. Surplus pixels are
    // cut off, so the result holds exactly width times height values.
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

// Opening counts as started only if OnViewImages has left a run active; otherwise there is no
// wait. Neither a refusal nor a time-out reaches the caller.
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
        // The job must be filled in before the viewer starts: the wait ends as soon as active is
        // false, so setting it later could end the step before its work.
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
  // The path is copied on the main thread; the file and configuration checks then run on the
  // calling thread, and a failure there is logged without starting a wait.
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
        // Reset before the message is posted, so that the wait sees the outcome of this stage and
        // not of an earlier one. Posting returns before the stage is handled, so start can report
        // success right away.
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

std::optional<CometCobsValues> ProgramPluginServices::CometWindowCobsValues() {
  return OnMain([&]() -> std::optional<CometCobsValues> {
    CCometPhotometryDlg* comet = window_.CometPhotometry();
    if (!comet) return std::nullopt;
    return comet->CobsValues();
  });
}

void ProgramPluginServices::PostCobsSubmission(std::shared_ptr<CobsObservation> observation) {
  OnMain([&] {
    CCometPhotometryDlg* comet = window_.CometPhotometry();
    if (!comet) return;
    platform::Message m = platform::MakeMessage(CCometPhotometryDlg::kMsgCobsSubmission);
    // The message shares ownership, which keeps the observation alive until the window has handled
    // it. With no comet window open it is dropped silently.
    m.data = std::move(observation);
    platform::PostMessage(comet->GetSafeHwnd(), std::move(m));
  });
}
