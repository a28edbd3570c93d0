#pragma once
// The threshold evaluation: a grid over the FWHM and SNR of injected test targets and the
// tracker's sensitivity and granularity. Each step injects a 10 x 10 grid of moving targets
// into the loaded frames, runs the synthetic tracker and records how many came back. The main
// window sequences it with message 32828 (step codes below); one step's preparation runs on
// the main dialog's evalThresholdsThread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "tracker/eval_thresholds_grid.h"
#include "tracker/eval_thresholds_records.h"
#include "tracker/test_target.h"
#include "tracker/test_target_settings.h"

class CSkyloomDlg;

inline constexpr unsigned MSG_EVAL_THRESHOLDS_STEP = 32828;
inline constexpr int kEvalThresholdsStart = 100;
inline constexpr int kEvalThresholdsLoadCatalog = 300;
inline constexpr int kEvalThresholdsInjected = 400;
inline constexpr int kEvalThresholdsStepDone = 200;

class EvalThresholdsRun {
 public:
  explicit EvalThresholdsRun(CSkyloomDlg& main);
  EvalThresholdsRun(const EvalThresholdsRun&) = delete;
  EvalThresholdsRun& operator=(const EvalThresholdsRun&) = delete;

  // Message 32828 on the main thread. stepAborted: the step thread stopped on an abort.
  void OnStepComplete(int code, bool stepAborted = false);
  void StartEvalThresholds();
  // The catalog load's completion while the run is active, and the start without a catalog.
  void BeginThresholdGrid(bool catalogLoaded);
  // One step up to the start of the tracker (the thread's body).
  void EvalThresholds();
  // The tracker's completion in run mode 15, on the main thread.
  void RecordThresholdStep();
  // The median magnitude of the injected targets, 0 when not computed.
  double CheckTestTargetImages();
  // Speed that moves a target one pixel per median exposure of the image manager's files,
  // arcseconds per minute; 0 without a plate solution on the first file.
  double GetDefaultInjectedSpeed() const;

  void Reset();
  void FreeTargetBackup();
  void AllocSliceTiming(int slices);
  // The tracking driver, for slice s, while the run is active.
  void StartSliceTiming(int slice);
  void StopSliceTiming(int slice);
  double SummedSliceMilliseconds() const;
  void RequestAbort() { abortRequested_ = true; }
  bool AbortRequested() const { return abortRequested_; }

  bool Active() const { return active_; }
  const EvalThresholdsSettings& settings() const { return settings_; }
  const std::vector<ThresholdStepResult>& results() const { return results_; }
  const EvalThresholdsSummary& summary() const { return summary_; }
  // The targets of the last injection with the pixels they covered.
  const TargetPatches& TargetBackup() const { return backup_; }
  int stepCount() const { return stepCount_; }
  // The request of the current step's injection.
  TestTargetSettings InjectionRequest() const;

 private:
  void FinishEvalThresholds();
  void StartStepThread();
  void FailStep(const std::string& box);
  bool PrepareFirstFrame();
  void PresetTrackerParams();
  void ShowStepProgress();
  double MeasureTestTargetGrid();

  CSkyloomDlg& main_;
  EvalThresholdsSettings settings_;
  ThresholdGridPoint grid_, step_;
  InjectedMotionRange range_;
  double injectedSpeed_ = 0.0, injectedPA_ = 0.0;
  int stepCount_ = 0, stepNumber_ = 0;
  EvalThresholdsSummary summary_;
  std::vector<ThresholdStepResult> results_;
  int vectorCount_ = 0;
  // Tracking time of each slice; written by the slice threads.
  int sliceCount_ = 3;
  mutable std::mutex timingMutex_;
  std::vector<std::int64_t> sliceStarts_;
  std::vector<double> sliceMilliseconds_;
  double lastMagnitude_ = 0.0, magnitudeFwhm_ = -1.0, magnitudeSnr_ = -1.0;
  double stepMagnitude_ = 0.0;
  TargetPatches backup_;
  std::atomic<bool> active_{false}, abortRequested_{false}, catalogLoaded_{false};
  double pixelsPerExposure_ = 1.0;
};
