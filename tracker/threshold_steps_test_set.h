/*
 * Builds a step result from the values a test cares about and fixes the width's unit at 1.
 */
#pragma once
// For the detection-results tests: one step result of a threshold evaluation.

#include "tracker/eval_thresholds_records.h"

inline ThresholdStepResult TestStep(double fwhm, double snr, double magnitude, int sensitivity,
                                    int granularity, double percent, double timeMs, int tracks) {
  ThresholdStepResult s;
  s.fwhm = fwhm;
  s.snr = snr;
  s.magnitude = magnitude;
  s.fwhmUnit = 1;
  // Passing a magnitude of 0.0 yields a step marked as having none computed.
  s.magnitudeComputed = magnitude != 0.0;
  s.sensitivity = sensitivity;
  s.granularity = granularity;
  s.percentDetected = percent;
  s.timeMs = timeMs;
  s.numTracks = tracks;
  return s;
}
