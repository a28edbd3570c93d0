#include "tracker/stack_images.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cluster/worker_node_list.h"
#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "improc/progress_log.h"
#include "improc/stacking_support.h"
#include "shell/skyloom_dlg.h"
#include "tracker/adaptive_context.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/fast_tracker.h"
#include "tracker/fast_tracker_settings.h"
#include "tracker/min_threshold.h"
#include "tracker/run_dialogs_port.h"
#include "tracker/tracker_log_line.h"
#include "tracker/tracker_params.h"

namespace {

constexpr int kDefaultMinThreshold = 70;
constexpr int kDefaultSensitivity = 50;

}  // namespace

bool FillFirstFrameSlots(CSkyloomDlg& main) {
  ImgFrame& first = *main.FirstFrame();
  first.AllocFrameSlots(static_cast<std::int32_t>(main.runFrames.size()));
  std::span<FrameSlot> slots = first.frameSlots();
  for (std::size_t i = 0; i < main.runFrames.size(); ++i) {
    const ImgFrame& f = *main.runFrames[i];
    slots[i] = {f.pixels().empty() ? nullptr : f.pixels().data(), f.obsTime(), f.exposure(),
                f.followX(), f.followY()};
    if (i > 0 && main.IsAbortRequested()) return false;
  }
  return true;
}

namespace {

void SetThresholds(CSkyloomDlg& main, ImgFrame& first) {
  if (main.nodeJob) {
    first.staticThreshold = main.nodeStaticThreshold;
    first.minThreshold = main.nodeMinThreshold;
    first.sensitivity = main.nodeSensitivity;
  } else {
    first.staticThreshold = static_cast<std::uint16_t>(first.GetThresholdLevel(3.0));
    first.minThreshold = kDefaultMinThreshold;
    first.sensitivity = kDefaultSensitivity;
  }
  if (main.autoRunActive || main.scriptRunActive) {
    first.staticThreshold = static_cast<std::uint16_t>(first.GetThresholdLevel(3.0));
    first.sensitivity = main.scriptRunActive ? main.scriptRunParams.SensitivityLevel
                                             : main.autoRunConfig.settings.sensitivity;
    first.minThreshold = MinThresholdFromSensitivity(first.sensitivity, &first);
  }
}

void SetThreading(CSkyloomDlg& main) {
  TrackerParams& p = main.trackerParams;
  if (!main.nodeJob) p.Multithreading = 0;
  if (main.scriptRunActive) {
    p.Multithreading = main.scriptRunParams.EnableMultithreading;
    p.Threads = main.scriptRunParams.NumThreads;
  } else if (main.autoRunActive) {
    p.Multithreading = main.autoRunConfig.settings.multithreading;
    p.Threads = main.autoRunConfig.settings.threads;
  }
}

void SetDefaults(CSkyloomDlg& main) {
  TrackerParams& p = main.trackerParams;
  p.ManualMode = main.trackerManual;
  p.ForceGranularity = 0;
  p.Granularity = 67;
  p.LimitSpeed = 0;
  p.LimitPA = 0;
  p.CropEdges = 1;
  p.CropPixels = 30;
  p.Multithreading = 0;
  p.Threads = 1;
  p.TimeoutMinutes = main.trackerSettings2.timeoutMinutes;
  p.MinTravel = main.trackerSettings2.minimumMovement;
  if (main.scriptRunActive) {
    p.TimeoutMinutes = main.scriptRunParams.AutoTimeoutInMinutes;
    p.MinTravel = main.scriptRunParams.MinMovementInPixels;
  }
}

// What the search will be, said before it starts: the configuration window's count of motion
// vectors and memory estimate, on the progress log and in the automatic run on standard output.
void LogSearchSize(CSkyloomDlg& main, const AdaptiveTrackerSettings& s) {
  const AdaptiveTrackerContext context = MakeAdaptiveContext(main);
  const std::vector<MotionStepRow> rows =
      CanBuildMotionSteps(s) ? BuildStepRows(s, context) : std::vector<MotionStepRow>{};
  const std::string lines[] = {
      FormatVectorCount(CountStepVectors(s, context, rows), s.LimitSpeed || s.LimitPA),
      FormatMemoryEstimate(
          EstimateTrackerMemoryBytes(s, context.imageCount, context.naxis1, context.naxis2))};
  for (const std::string& line : lines) LogTrackerLine(main, main.autoRunActive, line);
}

// Steps a to c of the configuration; false on Cancel.
bool Configure(CSkyloomDlg& main, ImgFrame& first) {
  const bool unattended = main.autoRunActive || main.scriptRunActive;
  if (!unattended) {
    std::optional<SensitivityChoice> choice;
    if (main.runDialogs) choice = main.runDialogs->RunSensitivityDialog();
    if (!choice) return false;
    first.staticThreshold = 0;
    first.minThreshold = choice->minThreshold;
    first.sensitivity = choice->sensitivity;
  }
  SetDefaults(main);
  if (main.trackerParams.ManualMode != 0) return true;
  AdaptiveTrackerSettings settings;
  LoadAdaptiveTrackerConfig(settings);
  if (unattended) {
    double exposure = 0.0, interval = 0.0;
    main.GetDatasetTiming(exposure, interval);
    if (main.scriptRunActive)
      FillFromScript(settings, exposure, main.scriptRunParams);
    else
      FillFromAutoRunSettings(settings, exposure, main.autoRunConfig.settings);
  } else if (!main.runDialogs || !main.runDialogs->RunAdaptiveConfig(settings)) {
    return false;
  }
  CopyAdaptiveSettings(settings, main.trackerParams);
  LogSearchSize(main, settings);
  main.nodeIndex = -1;
  return true;
}

bool ClusterOperationEnabled(const CSkyloomDlg& main) {
  if (main.scriptRunActive) return main.scriptRunParams.EnableClusterOperation;
  if (main.autoRunActive) {
    const auto value = main.autoRunConfig.GetOverrideValue("ENABLE_CLUSTER_OPERATION", true);
    if (value) return std::atoi(value->c_str()) != 0;
  }
  return main.clusterOptions.bytes[0] != 0;
}

// A synthetic tracker run goes to the cluster status window when cluster operation is on and a
// worker node is configured; an interactive run first asks for the allocation. False on Cancel.
bool HandToCluster(CSkyloomDlg& main, bool& handed) {
  handed = false;
  std::vector<WorkerNode> nodes;
  if (main.runMode != 3 || main.nodeJob || !ClusterOperationEnabled(main) ||
      !LoadWorkerNodeList(nodes) || nodes.empty())
    return true;
  const bool unattended = main.autoRunActive || main.scriptRunActive;
  if (!unattended && main.runDialogs && !main.runDialogs->RunClusterDialog()) return false;
  handed = true;
  main.PostToWindow(MSG_CLUSTER_RUN, 0, 0);
  return true;
}

// False on Cancel.
bool ConfigureFastTracker(CSkyloomDlg& main) {
  if (main.autoRunActive || main.scriptRunActive) {
    FastTrackerSettings settings;
    LoadFastTrackerSettings(settings);
    if (main.scriptRunActive)
      FillFastTrackerFromScript(settings, main.scriptRunParams);
    else
      FillFastTrackerFromAutoRun(settings, main.autoRunConfig.settings);
    SaveFastTrackerSettingsBoth(settings);
    return true;
  }
  // Without windows nobody is asked: the stored configuration holds.
  return !main.runDialogs || main.runDialogs->RunFastTrackerConfig();
}

void SliceThreadProc(SliceRecord& record) {
  CSkyloomDlg& main = *record.owner;
  record.frame = main.FirstFrame()->Clone();
  record.frame->TrackSlice(record.index, record.sliceCount);
  record.done = true;
  main.PostToWindow(MSG_STACKING_COMPLETE, 1, 1);
}

}  // namespace

std::int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void FillFromScript(AdaptiveTrackerSettings& settings, double medianExposure,
                    const ScriptRunParams& s) {
  AutoRunTrackerValues v;
  v.forceGranularity = s.ForceGranularity;
  v.granularity = s.GranularityPct;
  v.shiftAmount = s.MinImageShiftInPixels;
  v.maxStreak = s.MaxObjStreak;
  v.limitSpeed = s.LimitSpeed;
  v.speedMin = s.SpeedStart;
  v.speedMax = s.SpeedStop;
  v.limitPA = s.LimitPA;
  v.paMin = s.PAStart;
  v.paMax = s.PAStop;
  v.cropEdges = s.CropSch;
  v.cropPixels = s.CropAmount;
  v.multithreading = s.EnableMultithreading;
  v.threads = s.NumThreads;
  FillFromAutoRun(settings, medianExposure, v);
}

void FillFromAutoRunSettings(AdaptiveTrackerSettings& settings, double medianExposure,
                             const AutoRunSettings& s) {
  AutoRunTrackerValues v;
  v.forceGranularity = s.forceGranularity;
  v.granularity = s.granularity;
  v.shiftAmount = s.minImageShift;
  v.maxStreak = s.maxStreak;
  v.limitSpeed = s.limitSpeed;
  v.speedMin = s.speedStart;
  v.speedMax = s.speedStop;
  v.limitPA = s.limitPA;
  v.paMin = s.paStart;
  v.paMax = s.paStop;
  v.cropEdges = s.cropSearch;
  v.cropPixels = s.cropAmount;
  v.multithreading = s.multithreading;
  v.threads = s.threads;
  FillFromAutoRun(settings, medianExposure, v);
}

void CopyAdaptiveSettings(const AdaptiveTrackerSettings& s, TrackerParams& p) {
  p.ForceGranularity = s.ForceGranularity;
  p.Granularity = s.Granularity;
  p.RateStart = s.RateStart;
  p.RateStop = s.RateStop;
  p.Step = s.Step;
  p.LimitSpeed = s.LimitSpeed;
  p.SpeedMin = s.SpeedMin;
  p.SpeedMax = s.SpeedMax;
  p.LimitPA = s.LimitPA;
  p.PAMin = s.PAMin;
  p.PAMax = s.PAMax;
  p.CropEdges = s.CropEdges;
  p.CropPixels = s.CropPixels;
  p.Multithreading = s.Multithreading;
  p.Threads = s.Threads;
}

bool StackImages(CSkyloomDlg& main) {
  ImgFrame* first = main.FirstFrame();
  if (!first) return true;
  main.SetStatusText("StackImages: (1)");
  if (!FillFirstFrameSlots(main)) return true;
  main.SetStatusText("StackImages: (2)");
  first->ComputeMedianStack();
  SetThresholds(main, *first);
  SetThreading(main);
  const int mode = main.runMode;
  const bool tracksAfterPreparing = PrepareStackingRun(main, main.targetInjection) &&
                                    (mode == 6 || main.targetInjection.continueToTracking);
  if ((mode == 3 || mode == 4 || mode == 15 || tracksAfterPreparing) && !main.nodeJob &&
      !Configure(main, *first))
    return false;
  if (mode == 22 && !ConfigureFastTracker(main)) return false;
  bool handed = false;
  if (!HandToCluster(main, handed)) return false;
  if (handed) return true;
  if (mode == 3 || mode == 4 || mode == 15 || mode == 22 || tracksAfterPreparing) {
    StartTrackerThreads(main);
  } else {
    main.runActive = false;
    main.PostToWindow(MSG_STACKING_COMPLETE, 0, 0);
  }
  return true;
}

void StartTrackerThreads(CSkyloomDlg& main) {
  main.trackingStarted = true;
  main.trackingProgress.Reset();
  main.trackingStartMicros = NowMicros();
  main.runStartTime = std::time(nullptr);
  main.pausedSeconds = 0;
  main.EnableRunButtons(true, true);
  int count = 1, threads = 1;
  const TrackerParams& p = main.trackerParams;
  if (p.Multithreading) {
    if (main.runDevice && main.runDevice->CpuMode())
      threads = std::max(p.Threads, 1);
    else
      count = std::max(p.Threads, 1);
  }
  if (main.runMode == 22) {
    // The fast tracker runs here on the run thread and posts completion stage 5 itself.
    FastTracker::Run(main);
    return;
  }
  std::vector<std::unique_ptr<SliceRecord>> records;
  for (int i = 0; i < count; ++i) {
    auto r = std::make_unique<SliceRecord>();
    r->sliceCount = count;
    r->threadsPerSlice = threads;
    r->index = i;
    r->owner = &main;
    records.push_back(std::move(r));
  }
  main.slices.Start(std::move(records), SliceThreadProc);
}
