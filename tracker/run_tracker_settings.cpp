#include "tracker/run_tracker_settings.h"

#include "tracker/auto_run_settings.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/script_run_params.h"
#include "tracker/tracker_params.h"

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
