#pragma once
// The arrays a residual or a correction over IOD observations needs: each observation's Julian
// date, position and line with the site it was taken from, and the observer positions at those
// dates. The dates can be moved by a common offset and back.

#include <array>
#include <span>
#include <vector>

#include "satellites/iod_site_observations.h"
#include "satellites/tle_fit_observation.h"

struct TleFitInputs {
  std::vector<TleFitObservation> observations;
  std::vector<std::array<double, 3>> observerPositions;
  std::vector<double> latitudes, longitudes, heights;
  std::vector<double> julianDates;  // as read, without offset
};

// Seconds since 1970 UTC with fraction as a UTC Julian Date, through the calendar.
double IodJulianDate(double time);

TleFitInputs BuildTleFitInputs(std::span<const IodSiteObservation> list);

// Every date becomes its value as read plus days, and the observer positions follow.
void SetTimeOffset(TleFitInputs& inputs, double days);
