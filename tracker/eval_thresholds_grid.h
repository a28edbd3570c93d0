#pragma once
// The grid of the threshold evaluation: FWHM outermost, then SNR, sensitivity and granularity
// innermost; the motion range the tracker searches around the injected motion; the step text.

#include <cstdint>
#include <string>

#include "tracker/eval_thresholds_records.h"

struct ThresholdGridPoint {
  double fwhm = 0.0;
  double snr = 0.0;
  std::int32_t sensitivity = 0;
  std::int32_t granularity = 0;
  bool operator==(const ThresholdGridPoint&) const = default;
};

ThresholdGridPoint ThresholdGridStart(const EvalThresholdsSettings& settings);
// The next point; false, and back at the start, after the last one. A step of 0 or less gives
// its axis only the start value.
bool AdvanceThresholdGrid(const EvalThresholdsSettings& settings, ThresholdGridPoint& point);
int CountThresholdSteps(const EvalThresholdsSettings& settings);

// Arcseconds per minute and degrees.
struct InjectedMotionRange {
  double speedMin = 0.0, speedMax = 0.0;
  double paMin = 0.0, paMax = 0.0;
};
InjectedMotionRange InjectedMotionRangeFor(double speed, double pa);

// "Processing [done/total]... p% complete".
std::string ThresholdStepText(int done, int total);
double ThresholdStepPercent(int done, int total);
