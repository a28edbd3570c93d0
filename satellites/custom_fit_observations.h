#pragma once
// The observations of the custom fit, read from the IOD report window with their sites: the
// fit records, the observers' positions and the lines the window logs about them.

#include <array>
#include <string>
#include <vector>

#include "satellites/iod_report_source.h"
#include "satellites/iod_site_observations.h"
#include "satellites/tle_fit_observation.h"

struct CustomFitObservations {
  std::vector<TleFitObservation> observations;  // sorted by station, then time
  std::vector<std::array<double, 3>> observerPositions;
  std::vector<std::string> log;
  bool read = false;  // false: the reason is the last log line
};

CustomFitObservations CollectCustomFitObservations(IodReportSource& window);
// The records and positions of a list already read.
CustomFitObservations CustomFitObservationsOf(const IodSiteObservations& read);
