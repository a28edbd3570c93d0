#pragma once
// The two text lines of the observing circumstances of a lightcurve: the range of phase angles,
// the mean phase-angle bisector, and the period result of the period search.

#include <optional>
#include <span>
#include <string>

#include "photometry/photo_entry.h"

struct PeriodSearchResult {
  double periodDays = 0.0;
  double stepSize = 0.0;  // (stop - start) / steps, in stepUnit
  int stepUnit = 3;       // 0 seconds, 1 minutes, 2 hours, 3 days, 4 weeks, 5 years
  double periodErrorDays = 0.0;
  double amplitude = 0.0;     // of the model curve
  double residualX100 = 0.0;  // the fit's RMS times 100
};

// The step in days; 0 for another unit.
double PeriodStepDays(double step, int unit);
// Decimals of the period for a step of stepHours.
int PeriodDecimals(double stepHours);
std::string CircumstancesText(std::span<const PhotoEntry* const> entries,
                              const std::optional<PeriodSearchResult>& period);
