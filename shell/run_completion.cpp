// The chain of stages that ends a run: slices, merge, tracks, worker-node result, finish.

#include "shell/run_completion.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_set_loader.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/start_express_on_new_folder.h"
#include "improc/express_mode_port.h"
#include "improc/progress_log.h"
#include "improc/resize_settings.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "review/dataset_ephemeris_file.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/runs/stack_images.h"
#include "shell/skyloom_dlg.h"
#include "tracker/detection_merge.h"
#include "tracker/run_dialogs_port.h"
#include "tracker/track_count_settings.h"
#include "tracker/track_file_loader.h"

namespace {

// The automatic run's stage once the result windows are open.
constexpr platform::WPARAM kAutoRunTracksShownStage = 2;
constexpr platform::WPARAM kAutoRunNoTracksStage = 9;
constexpr platform::WPARAM kAutoRunFinishStage = 9;

bool TracksInMode(int mode) {
  return mode == 3 || mode == 4 || mode == 5 || mode == 6 || mode == 15;
}

void StartStage(CSkyloomDlg& main, StageThread& stage, void (*body)(CSkyloomDlg&)) {
  stage.Start([&main, body] { body(main); });
}

// Only into the frame's output folder.
SaveFitsRequest SaveRequestFor(const CSkyloomDlg& main, const ImgFrame& frame, bool removeWcs) {
  SaveFitsRequest request;
  request.options = main.ActiveWriteOptions();
  request.prefix = frame.outputPrefix;
  request.keepExtension = true;
  request.stripPlateSolution = removeWcs;
  request.width = frame.width();
  request.height = frame.height();
  return request;
}

// Why the frame was not written; nothing when it was.
std::optional<std::string> SaveRunFrame(const CSkyloomDlg& main, ImgFrame& frame, bool removeWcs) {
  if (frame.outputFolder.empty()) return "no output folder";
  return SaveFitsFailure(frame, SaveRequestFor(main, frame, removeWcs));
}

void LogSaveFailure(const CSkyloomDlg& main, const ImgFrame& frame, bool removeWcs,
                    const std::string& reason) {
  constexpr int kFailureKind = kLogBitStamp | kLogBitToFront | kLogBitFailure;
  const std::string path =
      frame.outputFolder.empty()
          ? frame.path()
          : SaveFitsPath(frame, SaveRequestFor(main, frame, removeWcs).prefix, true, {});
  PostProgressLog(main, "Failed to save '" + path + "': " + reason, kFailureKind);
}

// "3 calibrated frame(s) in '/night_c'": what a run saved and where.
std::string SavedFramesText(const CSkyloomDlg& main, int saved, const std::string& folder) {
  const char* kind = "";
  switch (main.runMode) {
    case 11:
      kind = (main.calibrationMode & 1) ? " calibrated" : " resized";
      break;
    case 12:
      kind = " aligned";
      break;
    case 17:
      kind = " debayered";
      break;
    case 21:
      kind = " drizzled";
      break;
  }
  return std::to_string(saved) + kind + " frame(s) in '" + folder + "'";
}

}  // namespace

void StartFinishThread(CSkyloomDlg& main) {
  StartStage(main, main.finishThread, FinishRunThreadProc);
}

void MergeStageThreadProc(CSkyloomDlg& main) {
  if (ImgFrame* first = main.FirstFrame())
    MergeDetections(main.slices, main, *first, TracksInMode(main.runMode));
  main.PostToWindow(MSG_STACKING_COMPLETE, 0, 2);
}

void CreateTracks(CSkyloomDlg& main) {
  ImgFrame* first = main.FirstFrame();
  if (!TracksInMode(main.runMode) || !first) return;
  main.SetStatusText("Creating tracks...");
  ClearTrackList(first->tracks);
  BuildTracksFromDetections(first->detections, first->tracks);
  main.SetStatusText("Reducing tracks...");
  std::int32_t maxTracks = kDefaultMaxTracks;
  LoadTrackerSettings1(maxTracks);
  const ImgFrame& last = *main.runFrames.back();
  ReduceTracks({first->width(), first->height(), last.obsTime() - first->obsTime()}, maxTracks,
               first->tracks);
  main.SetStatusText("Track creation finished");
  if (main.trackListMetadata)
    main.trackListMetadata->numTracks = static_cast<std::int32_t>(first->tracks.size());
}

void TrackStageThreadProc(CSkyloomDlg& main) {
  CreateTracks(main);
  main.PostToWindow(MSG_STACKING_COMPLETE, 0, 3);
}

void NodeResultThreadProc(CSkyloomDlg& main) {
  if (ImgFrame* first = main.FirstFrame()) {
    main.nodeReply.Put(EncodeDetectionList(first->detections));
    ClearDetectionList(first->detections);
  }
  main.PostToWindow(MSG_STACKING_COMPLETE, 0, 4);
}

void FinishRunThreadProc(CSkyloomDlg& main) {
  // The star-catalog setting "Remove plate solution when modifying image" joins here once the
  // catalog settings exist.
  // A job whose frames were not all written must not report success.
  if (!main.SaveProcessedImages(main.removeWcsOnSave)) main.runAborted = true;
  main.removeWcsOnSave = false;
  // Only posts from here on: a reset or the next run may go ahead.
  main.finishThread.EndBusy();
  main.FinishRun();
}

void CSkyloomDlg::OnStackingComplete(bool fromSlice, int stage) {
  if (!slices.AllDone()) return;
  if (fromSlice && !trackingStarted) return;
  trackingStarted = false;
  if (abortRequested) runAborted = true;
  runStartTime = 0;
  pausedSeconds = 0;
  if (stage == 1) {
    StartStage(*this, mergeStage, MergeStageThreadProc);
    return;
  }
  if (nodeIndex != -1) {
    if (!nodeJob) {
      nodeJobState = 2;  // the cluster window's "Local machine" row joins here
    } else if (stage == 4) {
      nodeJobState = 2;
    } else if (stage == 2 || stage == 3) {
      nodeJobState = 5;
      StartStage(*this, nodeResultStage, NodeResultThreadProc);
    }
    return;
  }
  if (stage == 2) {
    StopRunTimer(runMode != 10);
    StartStage(*this, trackStage, TrackStageThreadProc);
    return;
  }
  if (stage == 0 || stage == 3 || stage == 4 || stage == 5) {
    if (runMode == 10) {
      if (trackFilePath.empty()) {
        platform::MessageBox(GetSafeHwnd(),
                             "OnStackingComplete: Expected track file path to be non-NULL", "Error",
                             platform::MB_OK);
        return;
      }
      std::string error;
      if (ImgFrame* first = FirstFrame();
          first &&
          !LoadTrackFileIntoSet(*this, *this, *first, trackFilePath, nullptr, false, error))
        platform::MessageBox(GetSafeHwnd(), error, "Error", platform::MB_OK);
      if (imageSet) review::RestoreDatasetEphemerides(*imageSet, trackFilePath);
      trackFilePath.clear();
    } else if (runMode == 15) {
      if (evalThresholds->Active()) evalThresholds->RecordThresholdStep();
      return;
    }
    removeWcsOnSave = false;
    runActive = false;
    StartFinishThread(*this);
  }
}

void CSkyloomDlg::StopRunTimer(bool updateMetadata) {
  const double elapsedMs = static_cast<double>(NowMicros() - trackingStartMicros) / 1000.0;
  if (!updateMetadata) return;
  BuildTrackListMetadata();
  if (trackListMetadata) trackListMetadata->runTime = static_cast<std::int32_t>(elapsedMs / 1000);
}

// False unless every marked frame was written; an abort or a failed prepare counts as not
// written. Frames are written on up to kMaxFrameLoadThreads threads unless threads says how
// many; failures are logged in frame order.
bool CSkyloomDlg::SaveProcessedImages(bool removeWcs, const std::function<bool(int, int)>& prepare,
                                      int threads) {
  if (runFrames.empty()) return false;
  if (IsAbortRequested()) {
    runAborted = true;
    return false;
  }
  const int count = static_cast<int>(runFrames.size());
  std::vector<char> attempted(runFrames.size(), 0);
  std::vector<std::optional<std::string>> failures(runFrames.size());
  std::atomic<int> next{0}, done{0};
  std::atomic<bool> stopped{false};
  SetProgressRange(0, count);
  auto worker = [&](int t) {
    for (int i = next++; i < count && !stopped && !IsAbortRequested(); i = next++) {
      ImgFrame& frame = *runFrames[i];
      frame.keepExtension = true;
      if (!frame.savingEnabled) continue;
      if (prepare && !prepare(t, i)) {
        stopped = true;
        break;
      }
      attempted[i] = 1;
      failures[i] = SaveRunFrame(*this, frame, removeWcs);
      const int finished = ++done;
      SetProgressStatus("Saving image", finished - 1, count);
      SetProgressPos(finished);
    }
  };
  {
    if (threads <= 0) threads = std::min(platform::UsableCpuCount(), kMaxFrameLoadThreads);
    threads = std::clamp(threads, 1, count);
    std::vector<std::jthread> savers;
    for (int t = 1; t < threads; ++t) savers.emplace_back(worker, t);
    worker(0);
  }
  int saved = 0, failed = 0;
  bool complete = true;
  std::string folder;
  for (int i = 0; i < count; ++i) {
    ImgFrame& frame = *runFrames[i];
    if (!frame.savingEnabled) continue;
    if (!attempted[i]) {
      complete = false;  // left by an abort
    } else if (!failures[i]) {
      if (saved++ == 0) folder = frame.outputFolder;
    } else {
      ++failed;
      LogSaveFailure(*this, frame, removeWcs, *failures[i]);
    }
  }
  complete = complete && failed == 0 && !stopped && !IsAbortRequested();
  if (complete && saved > 0)
    PostProgressLog(*this, "Save complete: " + SavedFramesText(*this, saved, folder) + ".",
                    kLogBitStamp);
  return complete;
}

void CSkyloomDlg::FinishRun() {
  SetProcessingComplete(false);
  PostToWindow(MSG_RUN_FINISHED, 0, 0);
  if (ShowsTracksAfterRun()) PostToWindow(MSG_VIEW_TRACKS, 0, 0);
  // The automatic run's load of the images for its zero-motion stack goes on at stage 9.
  if (autoRunActive && runMode == 1 && window_) window_->PostToAutoRun(kAutoRunFinishStage, 0);
}

void CSkyloomDlg::SetProcessingComplete(bool reenable) {
  SetStatusText("Processing complete.");
  SetProgressRange(0, 1);
  SetProgressPos(0);
  abortRequested = false;
  pauseRequested = false;
  if (!reenable) return;
  if (imageSet) imageSet->SetSessionActive(true);
  ResetStatus();
}

bool CSkyloomDlg::ShowsTracksAfterRun() const {
  return runMode == 3 || runMode == 4 || runMode == 10 || runMode == 15 || runMode == 22 ||
         TracksInjectedTargets();
}

void CSkyloomDlg::OnProcessingFinished() {
  EndProcessedRun();
  // The tracks view wakes them once the tracks are shown; a run without frames shows none.
  if (runFrames.empty() || !ShowsTracksAfterRun()) WakePluginWaiters();
}

void CSkyloomDlg::EndProcessedRun() {
  if (imageSet) imageSet->SetSessionActive(true);
  ResetStatus();
  const int m = runMode;
  // An express chain that is being aborted hears of the run's end however the run ended.
  const bool expressAborting = ExpressChainInStep() && expressMode->AbortRequested();
  if (expressAborting) PostExpressStep(0);
  // A command-line calibration or resize ends the program with the run.
  if ((m == 11 && (calibrateRequest.calibrate || calibrateRequest.resize)) ||
      (m == 20 && sourceExtractRequest.commandLine) || (m == 12 && alignRequest.requestActive) ||
      (m == 17 && debayerRequest.commandLine) || (m == 21 && drizzleRequest.commandLine) ||
      (m == 16 && mergeRequest.commandLine))
    exitCode = runAborted ? 1 : 0;
  if (m == 11 && runAborted) {
    platform::SendMessage(GetSafeHwnd(), platform::MakeMessage(MSG_RESET_RUN));
    return;
  }
  if (runFrames.empty()) {
    OnProgressLogLine("All images were excluded from further processing.", 32);
    if (autoRunActive) exitCode = runAborted ? 1 : 0;
    return;
  }
  if (m == 8) AdvanceAlignmentPass();
  if (m == 11 || m == 12 || m == 13 || m == 14 || m == 16 || m == 17 || m == 19 || m == 21) {
    if (ExpressChainInStep() && !expressAborting) {
      const ImgFrame* first = FirstFrame();
      if (m == 19)
        PostExpressStep(0);
      else if (runAborted)
        PostExpressStep(3);
      else
        PostExpressStep(1, first ? first->outputFolder : std::string());
    }
    HandOffProcessedFolder(m != 19);
  } else if (m == 1 || (m == 5 && !TracksInjectedTargets())) {
    // The median combine, and the frames with their injected targets, are looked at.
    if (runDialogs) runDialogs->OpenImageViewer();
  }
}

void CSkyloomDlg::PostExpressStep(platform::WPARAM kind, std::string folder) const {
  if (!expressMode) return;
  platform::Message m = platform::MakeMessage(MSG_EXPRESS_STEP, kind);
  if (kind == 1) m.text = std::move(folder);
  platform::PostMessage(expressMode->Handle(), std::move(m));
}

void CSkyloomDlg::HandOffProcessedFolder(bool reset) {
  if (ExpressChainInStep()) return;  // the chain reloads the folder itself
  if (runMode == 19) return;         // the evaluation's copy of its first image is no new set
  std::string folder = FirstFrame() ? FirstFrame()->outputFolder : std::string();
  if (reset) {
    platform::SendMessage(GetSafeHwnd(), platform::MakeMessage(MSG_RESET_RUN));
    platform::SendMessage(GetSafeHwnd(), platform::MakeMessage(32857));
  }
  // Divided images went to one folder per tile, not to this one.
  if (runMode == 11 && (calibrationMode & 2) && !ResizeWritesOneFolder(AutoRunOverrides())) return;
  ImgDirSettings dirs;
  LoadImgDirSettings(dirs);
  // Without auto load the list stays empty; say where the frames are and how to get them.
  if (reset && !dirs.autoLoad && interactive && !autoRunActive && !folder.empty())
    OnProgressLogLine("The image list was cleared. To work on the frames in '" + folder +
                          "', add them with Image Manager->Add Images, or check \"Auto load "
                          "output files into Image Manager\" in Settings->Image Directories.",
                      kLogBitStamp);
  StartExpressOnNewFolder(GetSafeHwnd(), kExpressStepRunOutput, std::move(folder), this,
                          expressModeEntry);
}

void CSkyloomDlg::EndTrackFileJobWithoutTracks() {
  // Mode 4's parent began the line: eight zero counts complete it.
  const bool written = trackFileJob.mode != 4 || AppendTrackResults(DataFolder(), std::nullopt);
  exitCode = written ? 0 : 1;
}

void CSkyloomDlg::EndTrackFileJobOnFastTracks() {
  constexpr std::string_view kReason =
      "TrackFileJob: the track file holds fast-tracker tracks, which this job cannot rate or "
      "match";
  std::fprintf(stderr, "%.*s\n", static_cast<int>(kReason.size()), kReason.data());
  std::fflush(stderr);
  WriteAutoRunLog(kReason);
  exitCode = 1;
}

void CSkyloomDlg::ShowFastTrackerResults() {
  ImgFrame* first = FirstFrame();
  if (!fastTracks.empty()) {
    if (trackFileJob.active) return EndTrackFileJobOnFastTracks();
    if (runDialogs) runDialogs->OpenFastTrackerResults();
    if (first && first->placeholder) return;
    if (scriptRunActive) {
      WakePluginWaiters();
    } else if (autoRunActive) {
      if (window_) window_->PostToAutoRun(kAutoRunTracksShownStage, 0);
    }
    return;
  }
  if (trackFileJob.active) return EndTrackFileJobWithoutTracks();
  if (scriptRunActive) WakePluginWaiters();
  if (autoRunActive) {
    if (window_) window_->PostToAutoRun(kAutoRunNoTracksStage, 1);
  } else {
    platform::MessageBox(GetSafeHwnd(), "No tracks identified", "Info", platform::MB_OK);
  }
}

void CSkyloomDlg::ShowTrackResults() {
  ImgFrame* first = FirstFrame();
  // A track-file job without tracks ends here; with tracks the navigator's chain goes on.
  if (trackFileJob.active && (!first || (first->tracks.empty() && fastTracks.empty())))
    return EndTrackFileJobWithoutTracks();
  // A fast tracker's track file brings its tracks to their own window.
  if (first && first->tracks.empty() && !fastTracks.empty()) return ShowFastTrackerResults();
  if (first && !first->tracks.empty()) {
    if (runDialogs) runDialogs->OpenTrackWindows(first->placeholder);
    if (first->placeholder) return;
    if (scriptRunActive) {
      WakePluginWaiters();
    } else if (autoRunActive) {
      if (window_) window_->PostToAutoRun(kAutoRunTracksShownStage, 0);
    } else if (runDialogs) {
      runDialogs->StartPostRunChain();
    }
    return;
  }
  if (scriptRunActive) {
    WakePluginWaiters();
  } else if (autoRunActive) {
    if (window_) window_->PostToAutoRun(kAutoRunNoTracksStage, 1);
  } else {
    platform::MessageBox(GetSafeHwnd(), "No tracks identified", "Info", platform::MB_OK);
  }
}
