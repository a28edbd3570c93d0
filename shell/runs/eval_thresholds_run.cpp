// The threshold evaluation's chain on the main thread: start, grid, the tracker's completion,
// the next step or the end.

#include "shell/runs/eval_thresholds_run.h"

#include <chrono>
#include <ctime>

#include "astrometry/star_catalog_settings.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/main_window_port.h"
#include "shell/runs/stack_images.h"
#include "shell/skyloom_dlg.h"
#include "tracker/default_injected_speed.h"
#include "tracker/test_target_recovery.h"

namespace {

void ErrorBox(const CSkyloomDlg& main, std::string_view text) {
  platform::MessageBox(main.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

}  // namespace

EvalThresholdsRun::EvalThresholdsRun(CSkyloomDlg& main) : main_(main) {}

// Each code moves the chain on by one link and returns; the next link is started by a later
// message or completion. A step goes from its thread to kEvalThresholdsInjected, then through the
// tracker to RecordThresholdStep, which posts kEvalThresholdsStepDone.
void EvalThresholdsRun::OnStepComplete(int code, bool stepAborted) {
  switch (code) {
    case kEvalThresholdsStart:
      return StartEvalThresholds();
    case kEvalThresholdsLoadCatalog:
      // A refused load would leave the chain waiting for a completion that never comes.
      if (!main_.LoadStarCatalog(false)) BeginThresholdGrid(false);
      return;
    case kEvalThresholdsInjected:
      ShowStepProgress();
      StartTrackerThreads(main_);
      return;
    case kEvalThresholdsStepDone:
      // A step stopped before tracking has recorded no result, so it ends the run without being
      // counted.
      if (stepAborted) return FinishEvalThresholds();
      ++summary_.iterations;
      // The finished step is already counted here, so an abort during tracking still leaves one
      // iteration for each recorded result.
      if (!AdvanceThresholdGrid(settings_, grid_) || abortRequested_) return FinishEvalThresholds();
      // The step's thread and the recording read step_, so it changes only between steps, before
      // the thread starts.
      step_ = grid_;
      ++stepNumber_;
      StartStepThread();
      return;
    default:
      return;
  }
}

void EvalThresholdsRun::StartEvalThresholds() {
  active_ = true;
  abortRequested_ = false;
  EvalSlotInfo info;
  LoadEvalSlotInfo(info);
  LoadEvalThresholdsSlot(info.currentSlot, settings_);
  const ImgFrame* first = main_.FirstFrame();
  // A refusal posts no message, and with active_ cleared the run ends here without opening the
  // results.
  if (!first || !first->plateSolutionValid()) {
    active_ = false;
    ErrorBox(main_, first ? "EvalThresholds: First image must be plate solved"
                          : "EvalThresholds: First image is NULL");
    return;
  }
  // Patches left from an earlier run must go, because the first step restores backup_ into the
  // frames and would write old pixels over the present ones.
  FreeTargetBackup();
  injectedSpeed_ = settings_.injectedSpeed;
  injectedPA_ = settings_.injectedPA;
  StarCatalogSettings catalog;
  // Without readable catalog settings the grid still runs; catalogLoaded_ is then false and
  // CheckTestTargetImages gives 0 for each step.
  if (settings_.computeMagnitude && LoadStarCatalogSettings(catalog))
    main_.PostToWindow(MSG_EVAL_THRESHOLDS_STEP, kEvalThresholdsLoadCatalog, 0);
  else
    BeginThresholdGrid(false);
}

// Sets up the whole grid before the first thread starts: motion range, first point, step count,
// empty results and summary. The injected speed and angle must already be set, as the range is
// derived from them.
void EvalThresholdsRun::BeginThresholdGrid(bool catalogLoaded) {
  catalogLoaded_ = catalogLoaded;
  range_ = InjectedMotionRangeFor(injectedSpeed_, injectedPA_);
  grid_ = step_ = ThresholdGridStart(settings_);
  // No magnitude has been measured yet, and -1 keeps the first step from matching the stored keys.
  magnitudeFwhm_ = magnitudeSnr_ = -1.0;
  lastMagnitude_ = 0.0;
  stepCount_ = CountThresholdSteps(settings_);
  stepNumber_ = 0;
  Reset();
  summary_.startTime = summary_.endTime = std::time(nullptr);
  summary_.iterations = 0;
  summary_.started = 1;
  StartStepThread();
}

void EvalThresholdsRun::StartStepThread() {
  if (main_.evalThresholdsThread.Busy()) return;
  main_.evalThresholdsThread.Start([this] { EvalThresholds(); });
}

void EvalThresholdsRun::ShowStepProgress() {
  main_.SetStatusText(ThresholdStepText(stepNumber_, stepCount_));
  if (MainWindowPort* window = main_.GetWindow())
    window->ShowEvalThresholdsStep(stepNumber_, stepCount_);
}

// Turns the tracks of the finished step into one result row, then posts the message that advances
// the grid. It must run before step_ changes, since both the row and the recovery check describe
// the current step.
void EvalThresholdsRun::RecordThresholdStep() {
  // An abort from the status window ends the evaluation as well as this step.
  if (main_.abortRequested) abortRequested_ = true;
  main_.SetProcessingComplete(true);
  // The recovery check gets the same request as the injection, so found tracks are compared with
  // the targets really drawn.
  const review::RecoveryShares shares = review::EvaluateRecovery(
      main_.runFrames, InjectionRequest(),
      [this](std::string_view line) { main_.OnProgressLogLine(line, kLogBitStamp); });
  ThresholdStepResult r;
  r.fwhm = step_.fwhm;
  r.snr = step_.snr;
  r.magnitude = stepMagnitude_;
  r.fwhmUnit = settings_.fwhmUnit;
  r.magnitudeComputed = settings_.computeMagnitude;
  r.sensitivity = step_.sensitivity;
  r.granularity = step_.granularity;
  r.percentDetected = shares.none;  // this run's tracks all carry confidence class 0
  r.timeMs = SummedSliceMilliseconds();
  const ImgFrame* first = main_.FirstFrame();
  r.numTracks = first ? static_cast<std::int32_t>(first->tracks.size()) : 0;
  results_.push_back(r);
  // Posted after the row is stored, because handling it may end the run and open the results.
  main_.PostToWindow(MSG_EVAL_THRESHOLDS_STEP, kEvalThresholdsStepDone, 0);
}

// Common end for a completed grid and an abort. The abort flag is cleared so that it does not
// carry over, while results and summary stay for the results window.
void EvalThresholdsRun::FinishEvalThresholds() {
  active_ = false;
  abortRequested_ = false;
  summary_.endTime = std::time(nullptr);
  if (MainWindowPort* window = main_.GetWindow()) window->CloseEvalThresholdsProgress();
  main_.OpenEvalResults();
}

void EvalThresholdsRun::Reset() {
  results_.clear();
}

void EvalThresholdsRun::FreeTargetBackup() {
  backup_.clear();
}

// Clears the times of the previous step, so the sum covers one step only. A negative count gives
// empty arrays, and a slice that never runs adds 0.
void EvalThresholdsRun::AllocSliceTiming(int slices) {
  std::lock_guard lock(timingMutex_);
  sliceCount_ = slices;
  sliceStarts_.assign(static_cast<std::size_t>(std::max(slices, 0)), 0);
  sliceMilliseconds_.assign(sliceStarts_.size(), 0.0);
}

namespace {

// A steady clock is used so that a change of the system time cannot distort a measured interval.
std::int64_t NowNanos() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Slice threads call this, so the lock guards the arrays; an index outside them is ignored.
void EvalThresholdsRun::StartSliceTiming(int slice) {
  std::lock_guard lock(timingMutex_);
  if (slice >= 0 && static_cast<std::size_t>(slice) < sliceStarts_.size())
    sliceStarts_[slice] = NowNanos();
}

// Needs an earlier StartSliceTiming for the same slice. A difference of 2,500,000 ns is stored as
// 2.5 ms, and a second stop replaces the value instead of adding to it.
void EvalThresholdsRun::StopSliceTiming(int slice) {
  std::lock_guard lock(timingMutex_);
  if (slice >= 0 && static_cast<std::size_t>(slice) < sliceStarts_.size())
    sliceMilliseconds_[slice] = static_cast<double>(NowNanos() - sliceStarts_[slice]) / 1e6;
}

// Adds the slices' own times, so it can exceed the elapsed time: three slices of 100 ms running
// side by side give 300.
double EvalThresholdsRun::SummedSliceMilliseconds() const {
  std::lock_guard lock(timingMutex_);
  double sum = 0.0;
  for (double ms : sliceMilliseconds_) sum += ms;
  return sum;
}

// Single source of the target layout for injection, magnitude measurement and recovery check; a
// change here reaches all three. Only SNR and FWHM vary from step to step, while speed, angle and
// FWHM unit stay fixed for the run. Ten targets at 30 pixels span 270 pixels on each axis.
TestTargetSettings EvalThresholdsRun::InjectionRequest() const {
  TestTargetSettings s;
  s.OffsetX = 0.0;
  s.OffsetY = 0.0;
  s.SpacingX = 30;
  s.SpacingY = 30;
  s.NumX = 10;
  s.NumY = 10;
  s.SNR = step_.snr;
  s.FWHM = step_.fwhm;
  s.PixelsX = 100;
  s.PixelsY = 100;
  s.Speed = injectedSpeed_;
  s.PA = injectedPA_;
  s.UsePixelMovement = 0;
  s.SimulateStreak = 0;
  s.FwhmInPixels = settings_.fwhmUnit;
  return s;
}

double EvalThresholdsRun::GetDefaultInjectedSpeed() const {
  std::vector<std::string> paths;
  // With no image set the path list stays empty and is passed on as such.
  if (main_.imageSet)
    for (const RunImageEntry& e : main_.imageSet->RunEntries()) paths.push_back(e.path);
  return DefaultInjectedSpeed(paths, pixelsPerExposure_);
}
