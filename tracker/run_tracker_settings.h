#pragma once
// The tracker's search settings of an automatic or a scripted run, and their copy into the
// search parameters.

struct AdaptiveTrackerSettings;
struct AutoRunSettings;
struct ScriptRunParams;
struct TrackerParams;

// A script's tracker values in the adaptive configuration.
void FillFromScript(AdaptiveTrackerSettings& settings, double medianExposure,
                    const ScriptRunParams& script);
// The automatic run's settings record in the adaptive configuration.
void FillFromAutoRunSettings(AdaptiveTrackerSettings& settings, double medianExposure,
                             const AutoRunSettings& autoRun);
// ForceGranularity to CropPixels, Multithreading and Threads.
void CopyAdaptiveSettings(const AdaptiveTrackerSettings& settings, TrackerParams& params);
