#pragma once
// The automatic run's list of probable artificial satellites: the unknown fast tracks kept out of
// the minor-planet reports, each with why, then its observations as an IOD report.

#include <span>
#include <string>

#include "reports/iod_line.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_record.h"

struct ProbableSatelliteTrack {
  std::string heading;  // the track, its motion and why it is held back
  ObsRecordList observations;
};

// CR LF line ends. Each track's heading, then its station block and IOD lines, or why no IOD
// line can be written; each observation list is sorted in place.
std::string FormatProbableSatelliteReport(std::span<ProbableSatelliteTrack> tracks,
                                          const MpcReportInputs& inputs,
                                          const IodReportSettings& settings);
