// The automatic run's stage machine: message 32801 carries the stage and its result.

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/printf_text.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/wcs_loader.h"
#include "review/post_run_chain.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"

namespace {

// The run mode is written to main_.runMode before a StartProcessing call: stage 1 chooses between
// synthetic and fast, and stage 9 uses load when the zero-motion stack still needs the images.
constexpr int kRunModeLoad = 1;
constexpr int kRunModeSynthetic = 3;
constexpr int kRunModeFast = 22;
constexpr int kLogLevelPlain = 32;
// Stage 7's worker posts these results when CreateObservations returns.
constexpr platform::LPARAM kObservationsMade = 1, kObservationsFailed = 2;

// Indexed directly by stage number, 0 to 11. Entries 0 and 4 are blank because IsStageIgnored
// turns those numbers away before the lookup. A new stage needs an entry here, a wider range there
// and a case in OnAutoRunStage.
constexpr const char* kStageNames[] = {
    "",           "tracker",         "verify",       "catalog loaded", "",
    "confidence", "known objects",   "observations", "save tracks",    "finish",
    "completion", "observation file"};

}  // namespace

// Posting instead of calling the next handler lets the current one return first, so stages never
// nest and other window messages get their turn between them.
void CAutoRunDlg::PostStage(int stage, platform::LPARAM result) {
  platform::PostMessage(GetSafeHwnd(),
                        platform::MakeMessage(review::kMsgAutoRunStage,
                                              static_cast<platform::WPARAM>(stage), result));
}

bool CAutoRunDlg::IsStageIgnored(int stage) const {
  // This range check also protects the kStageNames lookup in OnAutoRunStage, so it has to come
  // before any use of the number as an index.
  if (stage < 1 || stage > 11 || stage == 4) return true;
  if (stage == 3) return !state_.awaitingCatalog;
  // Only the two closing stages depend on an active run. The others are handled without one, which
  // lets a track-file job go through stages 7 and 8 on its own.
  if (stage == 9 || stage == 10) return !IsAutoRunActive();
  return false;
}

void CAutoRunDlg::OnAutoRunStage(int stage, platform::LPARAM result) {
  if (IsStageIgnored(stage)) return;
  // A stage can arrive several times with different results, as stage 7 does with 0 to start and
  // then 1 when the worker is done. Remembering the last announced number prints one line for
  // both.
  if (IsAutoRunActive() && state_.announcedStage != stage) {
    state_.announcedStage = stage;
    std::printf("Auto Run: stage %i (%s)\n", stage, kStageNames[stage]);
    std::fflush(stdout);
  }
  switch (stage) {
    case 1:
      return HandleTracker();
    case 2:
      return HandleVerify();
    case 3:
      return HandleCatalogLoaded(result);
    case 5:
      return HandleConfidenceTracks(result);
    case 6:
      return HandleStepKnownObjects(result);
    case 7:
      return HandleCreateObs(result);
    case 8:
      return HandleSaveTracks();
    case 9:
      return HandleAutoRunFinished(result);
    case 10:
      return HandleCompletion();
    case 11: {
      int outcome = 0;
      LoadObsFile(*this, main_.scriptRunParams.ObsFilePath, outcome);
      // A script waiting for the ephemeris hears at once that none will come.
      if (outcome != 2 && main_.scriptRunActive) {
        // Stored before the wake-up so that a waiter finds the outcome when it resumes. This 2 is
        // the script's value and differs in meaning from LoadObsFile's 2, which says that an orbit
        // computation is still running.
        main_.scriptEphemerisOutcome = 2;
        main_.WakePluginWaiters();
      }
      return;
    }
    default:
      return;
  }
}

void CAutoRunDlg::HandleTracker() {
  const std::vector<RunImageEntry> entries =
      main_.imageSet ? main_.imageSet->RunEntries() : std::vector<RunImageEntry>{};
  // Must precede entries.front() below, which is undefined on an empty vector; a missing image set
  // gives the same empty list.
  if (entries.empty()) return Fail("HandleTracker: GetImageFilename(...) [FAILED]");
  WCSSolution wcs;
  if (!LoadWCSFromFITS(wcs, entries.front().path))
    return Fail("HandleTracker: First image lacks WCS information [ERROR]");
  // With outcome 2 the handler returns before the tracker starts, so stage 1 has to be delivered
  // again to get past this point. With a parent folder of /data the file is
  // /data/auto-run-obs-file.txt; with none, the bare name resolves against the working directory.
  if (state_.obsFileState == 0) {
    const std::string& parent = ParentFolder();
    const std::string path =
        parent.empty() ? "auto-run-obs-file.txt" : parent + "/auto-run-obs-file.txt";
    int outcome = 0;
    LoadObsFile(*this, path, outcome);
    if (outcome == 1) return Fail("HandleTracker: LoadObsFile returned failure. [ERROR]");
    if (outcome == 2) return Log("HandleTracker: Waiting for orbit computation to complete...");
  }
  Log("HandleTracker: Proceeding to start tracker...");
  if (UsesSyntheticTracker()) {
    Log("HandleTracker: Tracker type=Synthetic");
    main_.runMode = kRunModeSynthetic;
    main_.trackerManual = 0;  // adaptive motion range
  } else {
    Log("HandleTracker: Tracker type=F.A.S.T");
    main_.runMode = kRunModeFast;
  }
  state_.trackerStarted = true;
  // A refused start would leave the run waiting for a tracker that never ends.
  const std::string refusal = main_.StartProcessing();
  if (!refusal.empty()) Fail("HandleTracker: StartProcessing(...) failed: " + refusal);
}

void CAutoRunDlg::HandleVerify() {
  Log("HandleVerify: Creating output directory...");
  CreateOutputDirectory(*this);
  Log("HandleVerify: Output directory created OK");
  Log("HandleVerify: Cleaning output directory...");
  if (!CleanOutputDirectory(*this))
    return StopRun("HandleVerify: CleanOutputDirectory(...) FAILED");
  Log("HandleVerify: Output directory cleaned OK");
  CreateTrackDirectory(*this, false);
  Log("HandleVerify: Track directory created OK");
  Log("HandleVerify: Loading star catalog...");
  // Set before the load begins, because IsStageIgnored drops a stage 3 that arrives while this is
  // false. A true return from LoadStarCatalog does not advance the run; the stage 3 message does.
  state_.awaitingCatalog = true;
  if (!main_.LoadStarCatalog()) StopRun("HandleVerify: Failed to load star catalog");
}

void CAutoRunDlg::HandleCatalogLoaded(platform::LPARAM result) {
  // Cleared for success and failure alike, so a repeated catalog message cannot send the run
  // through stage 5 again.
  state_.awaitingCatalog = false;
  if (result == 0) return StopRun("HandleCatalogLoaded: Failed to load star catalog");
  Log("HandleCatalogLoaded: Catalog loaded OK");
  PostStage(5);
}

// The synthetic tracker passes here twice: result 0 hands the work to the navigator, and result 1
// moves on to stage 6. The fast tracker moves on whatever the result, so a 7 stops a synthetic run
// but not a fast one.
void CAutoRunDlg::HandleConfidenceTracks(platform::LPARAM result) {
  if (!UsesSyntheticTracker() || result == 1) {
    Log("HandleConfidenceTracks: Track confidence computed OK");
    return PostStage(6);
  }
  if (result != 0) return StopRun("HandleConfidenceTracks: Reached unknown stage");
  Log("HandleConfidenceTracks: Beginning track confidence computation...");
  CSkyloomWnd* window = MainWindow();
  CTrackNavigatorDlg* navigator = window ? window->TrackNavigator() : nullptr;
  if (!navigator) return StopRun("HandleConfidenceTracks: No track navigator to compute it");
  // The same message and stage number go to the navigator's window, not back to this dialog.
  platform::PostMessage(navigator->GetSafeHwnd(),
                        platform::MakeMessage(review::kMsgAutoRunStage, 5, 0));
}

// For fast tracks this stage runs twice: an ordinary result starts the satellite match, and
// kAutoRunSatellitesMatched then starts the known-object match. The synthetic branch starts the
// known-object match directly.
void CAutoRunDlg::HandleStepKnownObjects(platform::LPARAM result) {
  if (result == review::kKnownObjectsWithoutElements) {
    // Nobody may be watching the log: a calling script learns why no track has a name.
    LogError(
        "HandleStepKnownObjects: The known objects could not be loaded; the known-object match "
        "ran without an element file and the tracks keep their temporary names");
    // The match has already run in this case, so starting another would only repeat it.
    return PostStage(7);
  }
  const bool satellitesMatched = result == review::kAutoRunSatellitesMatched;
  Log(satellitesMatched ? "HandleStepKnownObjects: Matching known objects..."
                        : "HandleStepKnownObjects: Loading known objects...");
  CSkyloomWnd* window = MainWindow();
  if (UsesSyntheticTracker()) {
    CTrackNavigatorDlg* navigator = window ? window->TrackNavigator() : nullptr;
    if (!navigator || !navigator->StartKnownObjectMatch())
      StopRun("HandleStepKnownObjects: Known-object match could not start");
    return;
  }
  // The fast tracks: their satellite match first, then their known objects.
  CFastTrackerResultsDlg* results = window ? window->FastTrackerResults() : nullptr;
  if (!results) return StopRun("HandleStepKnownObjects: No fast-tracker results to match");
  if (!satellitesMatched) return results->StartArtSatMatch();
  if (!results->StartKnownObjectMatch())
    StopRun("HandleStepKnownObjects: Known-object match could not start");
}

void CAutoRunDlg::HandleCreateObs(platform::LPARAM result) {
  if (result == kObservationsMade) {
    Log("HandleCreateObs: Finished creating observations.");
    return PostStage(8);
  }
  if (result == kObservationsFailed)
    return StopRun("HandleCreateObs: Failed to create observations");
  if (result != 0) return StopRun("HandleCreateObs: Reached unknown stage");
  // Consulted only for result 0, after the worker's two results have been dealt with.
  if (Settings().skipObservations) {
    Log("HandleCreateObs: Skipping creation of observations...");
    return PostStage(8);
  }
  Log("HandleCreateObs: Creating observations...");
  // The handle is read here and copied into the lambda, so the worker needs no window lookup when
  // it posts.
  const platform::WindowHandle self = GetSafeHwnd();
  // The lambda holds a bare this and uses the dialog from the worker thread, so the dialog must
  // outlive the work.
  observationThread_.Start([this, self] {
    const bool made = CreateObservations(*this);
    // Ends the busy state before posting, so the handler of the resulting stage 7 does not find
    // the thread still marked busy.
    observationThread_.EndBusy();
    platform::PostMessage(self,
                          platform::MakeMessage(review::kMsgAutoRunStage, 7,
                                                made ? kObservationsMade : kObservationsFailed));
  });
}

void CAutoRunDlg::HandleSaveTracks() {
  Log("HandleSaveTracks: Saving tracks...");
  if (!SaveTracks(*this)) return StopRun("HandleSaveTracks: Failed to save tracks");
  Log("HandleSaveTracks: Tracks saved OK");
  // A track-file job ends here with its own done file. It may run without an active automatic run,
  // in which case a posted stage 9 would be ignored.
  if (state_.trackFileJob) {
    if (!SaveDoneCmFile(*this)) return StopRun("HandleSaveTracks: Failed to save done-cm.txt");
    return EndProgram(0);
  }
  PostStage(9);
}

void CAutoRunDlg::HandleAutoRunFinished(platform::LPARAM result) {
  if (result == 1) Log("HandleAutoRunFinished: No tracks identified.");
  if (Settings().saveZeroMotion) {
    // Without a first frame this stage takes two passes: the first starts a load and returns, the
    // second finds the frame and saves the stack. Stage 10 is posted only after that, or at once
    // when no stack is wanted.
    if (!main_.FirstFrame()) {
      // The images are loaded for the stack; the load's end brings this stage back.
      CreateOutputDirectory(*this);
      main_.runMode = kRunModeLoad;
      const std::string refusal = main_.StartProcessing();
      if (!refusal.empty())
        StopRun("HandleAutoRunFinished: StartProcessing(...) failed: " + refusal);
      return;
    }
    if (!SaveStackZeroMotion(*this))
      return StopRun("HandleAutoRunFinished: Failed to save the zero-motion stack");
  }
  PostStage(10);
}

void CAutoRunDlg::HandleCompletion() {
  platform::SendMessage(
      main_.GetSafeHwnd(),
      platform::MakeTextMessage(MSG_PROGRESS_LOG, "Auto Run completed", 0, kLogLevelPlain));
  Log("HandleAutoRunFinished: Auto Run completed.");
  // Each is tried whatever the one before did; a run that lost one has failed.
  const bool saved[] = {SaveDatasetEphemerides(*this), SaveDoneFile(*this),
                        CopyObsFileToOutputDirectory(*this)};
  // The braced list above runs its three calls from left to right, whereas joining them with &&
  // would stop at the first failure. With true, false, true the search finds the second entry and
  // the run stops, though the third output was still attempted.
  if (std::find(std::begin(saved), std::end(saved), false) != std::end(saved))
    return StopRun("HandleAutoRunFinished: Failed to save the run's outputs");
  if (!Settings().closeOnFinish) return;
  Log("HandleAutoRunFinished: Closing program per user settings");
  EndProgram(0);
}
