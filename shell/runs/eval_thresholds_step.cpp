// One step of the threshold evaluation on its thread: thresholds and tracker parameters of the
// step, the previous targets taken out and this step's targets injected.

#include "compute/compute_device.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/runs/stack_images.h"
#include "shell/skyloom_dlg.h"
#include "tracker/adaptive_context.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/min_threshold.h"
#include "tracker/run_tracker_settings.h"

namespace {

constexpr int kMinimumImages = 11;
constexpr int kCropPixels = 60;
constexpr double kLongestStreak = 4.0;  // pixels per exposure
constexpr double kImageShift = 0.5;     // pixels

}  // namespace

// The order matters: frame slots and thresholds first, then tracker parameters, old targets out,
// new ones in, device copy, magnitude. The closing message hands the step to the main thread,
// which starts the tracker, so everything the tracker or the recording reads must be ready by
// then.
void EvalThresholdsRun::EvalThresholds() {
  main_.SetStatusText("EvalThresholds: (1)");
  if (static_cast<int>(main_.runFrames.size()) < kMinimumImages &&
      !main_.trackerSettings2.minimumImageRuleOff)
    return FailStep(
        PrintfText("EvalThresholds: A minimum of %i images are required", kMinimumImages));
  if (!PrepareFirstFrame()) {
    // The 1 marks an abort, so the handler ends the run without counting this step.
    main_.PostToWindow(MSG_EVAL_THRESHOLDS_STEP, kEvalThresholdsStepDone, 1);
    return;
  }
  main_.SetStatusText("EvalThresholds: (2)");
  PresetTrackerParams();
  AllocSliceTiming(sliceCount_);
  main_.SetStatusText("Removing previous test targets...");
  // Must come before the injection; otherwise the old targets would stay in the frames and be
  // saved in backup_ as if they were original pixels.
  RestoreTestTargets(main_.runFrames, backup_);
  main_.SetStatusText("Injecting test targets...");
  if (!TestTarget(main_, main_, &backup_, InjectionRequest()))
    return FailStep("Unable to inject targets (error 71)");
  // The frames were changed in host memory, and the motion stack for the magnitudes is made on the
  // device, so the device copy is refreshed first.
  main_.runDevice->UpdateDeviceBuffer();
  stepMagnitude_ = CheckTestTargetImages();
  main_.PostToWindow(MSG_EVAL_THRESHOLDS_STEP, kEvalThresholdsInjected, 0);
}

// Clears active_ before showing the box and posts no step code, so the chain stops here and the
// results are not opened.
void EvalThresholdsRun::FailStep(const std::string& box) {
  active_ = false;
  platform::MessageBox(main_.GetSafeHwnd(), box, "Error", platform::MB_OK);
}

// The slots and median stack as a tracker run makes them, and the step's thresholds; false
// when an abort came during the slot fill.
bool EvalThresholdsRun::PrepareFirstFrame() {
  // Dereferenced without a check: the caller must make sure that a first frame is loaded.
  ImgFrame& first = *main_.FirstFrame();
  if (!FillFirstFrameSlots(main_)) return false;
  first.ComputeMedianStack();
  first.staticThreshold = static_cast<std::uint16_t>(first.GetThresholdLevel(3.0));
  first.sensitivity = step_.sensitivity;
  // Comes last because it is given the frame, whose median stack, static threshold and sensitivity
  // are set by the lines above.
  first.minThreshold = MinThresholdFromSensitivity(step_.sensitivity, &first);
  return true;
}

// Fills the parameters in two passes: first direct values, then the adaptive settings built from
// the step, which are copied over them. The forced granularity set to 0 at first thus ends as 1
// with the step's own value.
void EvalThresholdsRun::PresetTrackerParams() {
  TrackerParams& p = main_.trackerParams;
  p.ManualMode = main_.trackerManual;
  p.ForceGranularity = 0;
  p.Granularity = kStandardGranularity;
  p.LimitSpeed = 1;
  p.LimitPA = 1;
  p.CropEdges = 1;
  p.CropPixels = kCropPixels;
  p.Multithreading = 1;
  p.Threads = sliceCount_;
  AutoRunTrackerValues v;
  v.forceGranularity = true;
  v.granularity = step_.granularity;
  v.shiftAmount = kImageShift;
  v.maxStreak = kLongestStreak;
  v.limitSpeed = true;
  // The search is held to the range around the injected motion that BeginThresholdGrid worked out.
  v.speedMin = range_.speedMin;
  v.speedMax = range_.speedMax;
  v.limitPA = true;
  v.paMin = range_.paMin;
  v.paMax = range_.paMax;
  v.cropEdges = true;
  v.cropPixels = kCropPixels;
  v.multithreading = true;
  v.threads = sliceCount_;
  const AdaptiveTrackerContext context = MakeAdaptiveContext(main_);
  AdaptiveTrackerSettings adaptive;
  FillFromAutoRun(adaptive, context.medianExposure, v);
  // The vectors are counted only when the settings allow motion steps to be built; otherwise
  // VectorCount keeps the value it had.
  if (CanBuildMotionSteps(adaptive))
    adaptive.VectorCount = CountStepVectors(adaptive, context, BuildStepRows(adaptive, context));
  CopyAdaptiveSettings(adaptive, p);
  vectorCount_ = adaptive.VectorCount;
  // Set again after the copy, so that the thread count matches the slice count used to size the
  // timing arrays.
  p.Threads = sliceCount_;
}
