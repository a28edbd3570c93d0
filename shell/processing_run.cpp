// The processing run of the main dialog: start, the run thread's loading and dispatch, the busy
// and abort tests and the reset.

#include <algorithm>
#include <cstdio>
#include <thread>

#include "astrometry/source_extraction_run.h"
#include "astrometry/wcs_loader.h"
#include "comets/soho_search.h"
#include "compute/compute_device.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_set_loader.h"
#include "improc/calibration_stream.h"
#include "improc/drizzle_run.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "shell/main_dialog_measurement.h"
#include "shell/runs/calibration_run_end.h"
#include "shell/runs/debayer_run_mode.h"
#include "shell/runs/merge_images_run.h"
#include "shell/runs/process_images.h"
#include "shell/runs/soho_search_mode.h"
#include "shell/skyloom_dlg.h"
#include "tracker/align_images.h"
#include "tracker/eval_images_run.h"
#include "tracker/eval_thresholds_run.h"
#include "tracker/image_checksum.h"
#include "tracker/run_completion.h"
#include "tracker/run_dialogs_port.h"
#include "tracker/stack_images.h"
#include "tracker/test_target.h"

namespace {

constexpr int kMinDimension = 10;
constexpr int kMaxDimension = 65535;

void ErrorBox(const CSkyloomDlg& main, std::string_view text) {
  platform::MessageBox(main.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

std::string AtLeastText(int count) {
  return "Please provide at least " + std::to_string(count) + " images";
}

bool NeedsPlateSolution(const CSkyloomDlg& main) {
  const int m = main.runMode;
  const bool adaptive = m == 3 || m == 4 || m == 15 || main.TracksInjectedTargets();
  return (adaptive && main.trackerManual == 0) || m == 22;
}

}  // namespace

bool CSkyloomDlg::IsTrackingMode() const {
  return runMode == 3 || runMode == 4 || runMode == 10 || runMode == 15 || runMode == 22 ||
         TracksInjectedTargets();
}

int CSkyloomDlg::GetMinImageCount() const {
  if (autoRunActive || scriptRunActive || computeNode || loadedWithTrackFile) return 1;
  return trackerSettings2.minimumImageRuleOff ? 4 : 11;
}

std::string CSkyloomDlg::StartProcessing(bool wait) {
  const std::size_t count = imageSet ? imageSet->RunEntries().size() : 0;
  // Only the track file's own load run goes with fewer images.
  if (runMode != 10) loadedWithTrackFile = false;
  const int minimum = GetMinImageCount();
  if (IsTrackingMode() && static_cast<int>(count) < minimum) {
    ErrorBox(*this, AtLeastText(minimum));
    return "Insufficient images.";
  }
  if (IsBusy()) return "Processing already in progress.";
  JoinRunThreads();
  ResetProcessing();
  abortRequested = false;
  pauseRequested = false;
  runAborted = false;
  // "Ready" is the idle state: the run says it started before its buttons come alive.
  SetStatusText("Initializing...");
  EnableRunButtons(true, runMode == 3);
  runActive = true;
  runThread.Start([this] {
    if (!RunProcessing()) EndFailedRun();
    runActive = false;
    PostToWindow(MSG_RUN_THREAD_ENDED, 0, 0);
  });
  if (wait) runThread.Join();
  return {};
}

bool CSkyloomDlg::IsBusy() {
  const char* text = nullptr;
  if (imageSet && imageSet->IsAdding())
    text = "Files are being added -- please wait";
  else if (!slices.AllDone() || clusterRunActive.load())
    text = "Operation in progress; please wait";
  else if (trackStage.Busy())
    text = "Track creation in progress; please wait";
  else if (mergeStage.Busy())
    text = "Merging of detections in progress; please wait";
  else if (runActive.load())
    text = "Image processing already in progress; please wait";
  else if (catalogThread.Busy())
    text = "Photometry calibration in progress; please wait";
  else if (finishThread.Busy())
    text = "Images are currently being saved; please wait";
  else if (evalThresholdsThread.Busy())
    text = "[EvalThresholds] thread in progress; please wait";
  if (!text) return false;
  ErrorBox(*this, text);
  return true;
}

bool CSkyloomDlg::RunProcessing() {
  SetProgressPos(0);
  FreeRunFrames();
  const std::vector<RunImageEntry> entries =
      imageSet ? imageSet->RunEntries() : std::vector<RunImageEntry>{};
  int width = 0, height = 0;
  // Every failure goes through FailRun, so that an express chain waiting at its step hears it.
  if (!CheckRunImageSizes(entries, width, height) ||
      !CheckRunPreconditions(static_cast<int>(entries.size())) ||
      !LoadRunSet(entries, width, height) || !CheckLoadedSet()) {
    FailRun();
    return false;
  }
  DispatchRunMode();
  return true;
}

bool CSkyloomDlg::CheckRunImageSizes(std::span<const RunImageEntry> entries, int& width,
                                     int& height) {
  if (entries.empty()) {
    // Interactively nothing is said; a command-line job ends and its caller learns why.
    if (EndsWithCommandLineJob()) ErrorBox(*this, "Must have at least one image");
    return false;
  }
  for (const RunImageEntry& e : entries) {
    if (e.width < kMinDimension || e.width > kMaxDimension || e.height < kMinDimension ||
        e.height > kMaxDimension) {
      ErrorBox(*this, "One or more images have invalid dimensions.");
      return false;
    }
    width = std::max(width, e.width);
    height = std::max(height, e.height);
  }
  const bool mixedSizesAllowed = runMode == 11 && calibrationMode == 2;
  for (const RunImageEntry& e : entries) {
    if (!mixedSizesAllowed && (e.width != entries[0].width || e.height != entries[0].height)) {
      ErrorBox(*this, "Images must all have the same dimensions");
      return false;
    }
  }
  return true;
}

bool CSkyloomDlg::CheckRunPreconditions(int count) {
  // Only the track file's own load run goes with fewer images.
  if (runMode != 10) loadedWithTrackFile = false;
  const int minimum = GetMinImageCount();
  if (IsTrackingMode() && count < minimum) {
    ErrorBox(*this, AtLeastText(minimum));
    return false;
  }
  if (!NeedsPlateSolution(*this)) return true;
  WCSSolution scratch;
  if (!LoadWCSFromFITS(scratch, imageSet->RunEntries().front().path)) {
    ErrorBox(*this,
             "First image lacks world coordinate system (WCS) information\r\nPlease plate solve "
             "the first image (Action -> Plate Solve)\r\nSee user guide for more details");
    return false;
  }
  return true;
}

bool CSkyloomDlg::RunForcesCpu() const {
  // A command-line calibration or resize may ask for the processor.
  return ((calibrateRequest.calibrate || calibrateRequest.resize) && calibrateRequest.cpuOnly) ||
         (alignRequest.requestActive && alignRequest.cpuOnly) ||
         (debayerRequest.commandLine && debayerRequest.cpuOnly) ||
         (drizzleRequest.commandLine && drizzleRequest.cpuOnly);
}

bool CSkyloomDlg::LoadRunSet(std::span<const RunImageEntry> entries, int width, int height) {
  int threads = 1;
  const bool cpu = UseCpuOnly(threads) || RunForcesCpu();
  calibrationStream =
      cpu ? OpenCalibrationStream(*this,
                                  LoadRunSettings(*this, std::nullopt, std::nullopt).calibration,
                                  entries, width, height, threads)
          : nullptr;
  if (!calibrationStream) return CreateRunDevice(width, height, 0) && LoadRunFrames();
  return CreateRunDevice(width, height, calibrationStream->Slots()) && LoadStreamedRunFrames();
}

bool CSkyloomDlg::CreateRunDevice(int width, int height, int slots) {
  const std::vector<RunImageEntry> entries = imageSet->RunEntries();
  if (entries.empty()) {
    ErrorBox(*this, "Must have at least one image");
    return false;
  }
  FitsFile first;
  std::int32_t bitpix = 0, naxis1 = 0, naxis2 = 0;
  if (!first.Read(entries.front().path, false) || !first.GetInt("BITPIX", bitpix) ||
      !first.GetInt("NAXIS1", naxis1) || !first.GetInt("NAXIS2", naxis2)) {
    ErrorBox(*this, "Unable to get dimensions of first image file");
    return false;
  }
  runDevice.reset();
  runDevice = std::make_unique<ComputeDevice>(this);
  const auto frames = static_cast<std::uint64_t>(slots > 0 ? slots : std::ssize(entries));
  const std::uint64_t bytes =
      frames * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2;
  const bool forceCpu = RunForcesCpu();
  // Every slice is loaded (a smaller image padded with zeros) before any is read; a failed load
  // ends the run.
  if (!runDevice->Init(bytes, static_cast<std::int32_t>(frames), width, height, forceCpu,
                       FrameBufferFill::kUnset)) {
    ErrorBox(*this, "Unable to allocate memory for global image array");
    runDevice.reset();
    return false;
  }
  return true;
}

void CSkyloomDlg::CreateRunFrames(int count) {
  SetStatusText("Loading images...");
  SetProgressRange(0, count);
  SetProgressPos(0);
  for (int i = 0; i < count; ++i) {
    auto frame = std::make_unique<ImgFrame>();
    frame->SetOwner(this);
    frame->engine().SetOwnerWindow(GetSafeHwnd());
    frame->AttachDevice(runDevice.get());
    frame->SetForcedSize(runDevice->Width(), runDevice->Height());
    runFrames.push_back(std::move(frame));
  }
  loadError.clear();
}

bool CSkyloomDlg::LoadRunFrames() {
  const std::vector<RunImageEntry> entries = imageSet->RunEntries();
  const int count = static_cast<int>(entries.size());
  CreateRunFrames(count);
  const int threads = std::clamp(platform::UsableCpuCount(), 1, kMaxFrameLoadThreads);
  const int share = count / threads;
  int loaded = 0;
  ImgFrameLoadOptions options;
  options.scale = ActiveScaleOptions();
  shell::ApplyFilterTranslator(*this, options);
  auto load = [&](int from, int to) {
    FitsSampleBuffer samples;
    for (int i = from; i < to; ++i) {
      {
        std::lock_guard lock(runMutex_);
        if (!loadError.empty() || abortRequested) return;
      }
      ImgFrame& frame = *runFrames[i];
      const std::int32_t code = frame.LoadFits(entries[i].path, i, options, &samples);
      if (code == ImgFrame::kLoaded) frame.LoadPlateSolution();
      std::lock_guard lock(runMutex_);
      if (code != ImgFrame::kLoaded) {
        if (loadError.empty()) loadError = FrameLoadErrorText(code, entries[i].path);
        return;
      }
      SetProgressPos(++loaded);
    }
  };
  {
    std::vector<std::jthread> loaders;
    for (int t = 0; t < threads; ++t)
      loaders.emplace_back(load, t * share, t == threads - 1 ? count : (t + 1) * share);
  }
  if (abortRequested) return false;
  if (!loadError.empty()) {
    ErrorBox(*this, loadError);
    return false;
  }
  if (runMode == 10 && trackFileChecksum != 0 && trackFileChecksum != ComputeImageChecksum(*this)) {
    ErrorBox(*this,
             "Image checksum mismatch\r\nMake sure the track file is in the same directory as "
             "the images from which it was generated.\r\nAlternatively, you may first load the "
             "images into the Image Manager.");
    return false;
  }
  return true;
}

// Every frame's header, checked as a load checks it, and the first frame whole into slot 0; the
// stream loads the others as it goes.
bool CSkyloomDlg::LoadStreamedRunFrames() {
  const std::vector<RunImageEntry> entries = imageSet->RunEntries();
  const int count = static_cast<int>(entries.size());
  CreateRunFrames(count);
  const ImgFrameLoadOptions& options = calibrationStream->options;
  for (int i = 0; i < count && loadError.empty() && !abortRequested; ++i) {
    ImgFrame& frame = *runFrames[i];
    std::int32_t code = i == 0 ? frame.LoadFits(entries[i].path, 0, options)
                               : frame.LoadHeader(entries[i].path, options);
    if (code == ImgFrame::kLoaded && i == 0) frame.LoadPlateSolution();
    if (code == ImgFrame::kLoaded && i > 0 && !HoldsItsPixels(frame)) code = ImgFrame::kNoPixels;
    if (code != ImgFrame::kLoaded) loadError = FrameLoadErrorText(code, entries[i].path);
  }
  if (abortRequested) return false;
  if (!loadError.empty()) {
    ErrorBox(*this, loadError);
    return false;
  }
  return true;
}

bool CSkyloomDlg::CheckLoadedSet() {
  std::vector<ImgFrame*> frames;
  for (auto& f : runFrames) frames.push_back(f.get());
  imageSet->PushObjectPositions(frames);
  SetStatusText("Updating device buffer...");
  runDevice->UpdateDeviceBuffer();
  SetStatusText("Processing images...");
  for (std::size_t i = 0; i < runFrames.size(); ++i)
    if (IsAbortRequested()) return false;
  if (!mainSettings.skipImageAlignment) {
    for (auto& f : runFrames) {
      if (IsAbortRequested()) break;
      f->engine().Release();
      f->tracks.clear();
      f->detections.clear();
    }
    AlignImages(*this);
  }
  if (IsAbortRequested()) return false;
  SetStatusText("Updating device buffer...");
  runDevice->UpdateDeviceBuffer();
  return true;
}

void CSkyloomDlg::DispatchRunMode() {
  auto finish = [this](bool removeWcs) {
    removeWcsOnSave = removeWcs;
    runActive = false;
    StartFinishThread(*this);
  };
  // A run its question window or an abort ended keeps its frames and leaves the status idle.
  auto stack = [this](const char* status) {
    SetStatusText(status);
    if (!StackImages(*this)) ResetStatus();
  };
  switch (runMode) {
    case -1:
      return;
    case 1:
      return stack("Starting median combine...");
    case 3:
    case 5:
    case 6:
    case 22:
      return stack("Starting tracker...");
    case 10:
      return stack("Loading tracks...");
    case 4:
      SetStatusText("Starting conventional tracker...");
      return finish(false);
    case 8:
      SetStatusText("Starting alignment...");
      AlignImages(*this);
      return finish(true);
    case 11: {
      bool subsetStarted = false;
      if (!ProcessImages(subsetStarted, std::nullopt, std::nullopt, nullptr, true)) {
        FailRun();
        return EndFailedCalibration();
      }
      if (subsetStarted) return;
      runActive = false;
      return StartCalibrationSave(*this);
    }
    case 12:
      SetStatusText("Starting alignment...");
      if (!RunAlign2(true)) EndFailedAlignment();
      return;
    case 17:
      return RunDebayerMode(*this);
    case 18:
      return RunSohoSearchMode(*this);
    case 20:
      SetStatusText("Extracting sources...");
      if (!RunSourceExtraction(*this)) runAborted = true;
      runActive = false;
      return FinishRun();
    case 21:
      SetStatusText("Drizzle images...");
      if (!Drizzle(*this, *this, drizzleRequest)) runAborted = true;
      runActive = false;
      return FinishRun();
    case 13:
      SetStatusText("Injecting test targets...");
      if (!InjectTestTargets(*this)) return FailRun();
      return finish(false);
    case 14:
      SetStatusText("Shuffling image timestamps...");
      if (!ShuffleImagesToFolder(*this)) return FailRun();
      return finish(false);
    case 16:
      SetStatusText("Merging images...");
      if (MergeImages(*this, true)) return;
      FailRun();
      return EndFailedCalibration();
    case 15:
      SetStatusText("Evaluating thresholds...");
      runActive = false;  // the evaluation's chain loads the catalog, which waits for no run
      PostToWindow(MSG_EVAL_THRESHOLDS_STEP, kEvalThresholdsStart, 0);
      return;
    case 19:
      if (FirstFrame()->plateSolutionValid()) {
        SetStatusText("Evaluating images...");
        evalImages->SetStartPending(true);
        runActive = false;
        PostToWindow(32831, 0, 0);
      } else {
        ErrorBox(*this, "The first image must be plate solved");
        ResetProcessing();
      }
      return;
    default:
      // The engines of the other modes join here as they are built.
      FailRun();
  }
}

void CSkyloomDlg::FailRun() {
  if (abortRequested) runAborted = true;
  // A chain waiting for this run's output hears that none comes.
  if (ExpressChainInStep()) PostExpressStep(3);
  ResetProcessing();
  SetProgressRange(0, 1);
  SetProgressPos(0);
}

bool CSkyloomDlg::EndsWithCommandLineJob() const {
  return autoRunActive || trackFileJob.active ||
         (knownObjectsJob.active && !knownObjectsJob.byScript) || calibrateRequest.calibrate ||
         calibrateRequest.resize || alignRequest.requestActive || debayerRequest.commandLine ||
         drizzleRequest.commandLine || mergeRequest.commandLine ||
         sourceExtractRequest.commandLine || (sohoSearch && sohoSearch->commandLine);
}

void CSkyloomDlg::EndFailedRun() {
  // A worker node's share that cannot run reports an error instead of computing for ever.
  if (nodeJob && nodeIndex != -1) nodeJobState = 3;
  if (runMode == 12) return EndFailedAlignment();
  if (runMode == 11 || runMode == 16 || runMode == 20) return EndFailedCalibration();
  // A chain at its step heard of the failure from FailRun and ends the job itself.
  if (EndsWithCommandLineJob() && !ExpressChainInStep()) EndFailedCommandLineJob();
}

void CSkyloomDlg::EndFailedCommandLineJob() {
  exitCode = 1;
  runAborted = true;
  PostToWindow(MSG_RUN_FINISHED, 0, 0);
}

void CSkyloomDlg::ResetProcessing() {
  // The finishing stage saves the run's frames: they are freed once it is done with them.
  finishThread.WaitUntilIdle();
  SetStatusText("Resetting...");
  if (imageSet) imageSet->ClearPendingAdd();
  CloseRunWindows();
  fastTracks.clear();
  trackingProgress.Reset();
  FreeRunFrames();
  if (imageSet) imageSet->SetSessionActive(false);
  ResetStatus();
  if (window_) platform::RunOnMainThread([this] { window_->RelayoutNavigationBar(); });
}

void CSkyloomDlg::JoinRunThreads() {
  nodeResultStage.Join();
  trackStage.Join();
  mergeStage.Join();
  runThread.Join();
  catalogThread.Join();
  if (evalImages) evalImages->Join();  // it may start the finishing thread
  finishThread.Join();
  evalThresholdsThread.Join();
}

void CSkyloomDlg::FreeRunFrames() {
  slices.Clear();
  calibrationStream.reset();
  for (auto& f : runFrames) f->Release();
  runFrames.clear();
  if (runDevice) runDevice->Release();
  runDevice.reset();
}

void CSkyloomDlg::CloseRunWindows() {
  if (runDialogs) runDialogs->CloseRunWindows();
}

void CSkyloomDlg::PostToWindow(unsigned id, platform::WPARAM wParam,
                               platform::LPARAM lParam) const {
  platform::PostMessage(GetSafeHwnd(), platform::MakeMessage(id, wParam, lParam));
}
