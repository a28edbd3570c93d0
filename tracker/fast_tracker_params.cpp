#include "tracker/fast_tracker_params.h"

#include "tracker/fast_tracker_settings.h"

FastTrackerParams MakeFastTrackerParams(const FastTrackerChoices& choices) {
  FastTrackerParams p;
  p.LimitSpeed = choices.limitSpeed;
  p.LimitPA = choices.limitPA;
  p.SpeedStart = choices.speedStart;
  p.SpeedStop = choices.speedStop;
  p.PAStart = choices.paStart;
  p.PAStop = choices.paStop;
  p.Mode = choices.mode;
  if (p.Mode == 1) {
    p.MinSignal = 3.0;
    p.CrowdedMinSNR = 1.0;
    p.MinEccentricity = 0.0;
    p.MinSNR = 1.0;
    p.MinDetectionLength = 4.0;
    p.CrowdedTests = false;
    p.MinPixels = 10;
  }
  return p;
}

FastTrackerChoices LoadFastTrackerChoices() {
  FastTrackerSettings s;
  LoadFastTrackerSettings(s);
  return {s.LimitSpeed != 0, s.LimitPA != 0, s.SpeedStart, s.SpeedStop,
          s.PAStart,         s.PAStop,       s.Mode};
}
