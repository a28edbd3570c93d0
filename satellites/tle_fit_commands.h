#pragma once
// The commands of the Evaluate Observations and Refine TLE windows: a user's TLE against the
// observations of the IOD report window, its residuals, the common time offset that fits them
// best, and its differential correction.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "satellites/iod_report_source.h"
#include "satellites/iod_site_observations.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/tle_fit_inputs.h"

// One line of a command's output; timestamped or plain.
using TleCommandLog = std::function<void(std::string_view text, bool timestamped)>;

struct TleFitCommandInput {
  Sgp4Satellite satellite;
  std::string line1, line2;
  std::vector<IodSiteObservation> observations;  // by station, then time
};

// The TLE of tleText and the report window's observations (null: the window is not open);
// every failure is logged and gives nothing.
std::optional<TleFitCommandInput> PrepareTleFitCommand(IodReportSource* window,
                                                       std::string_view tleText,
                                                       const TleCommandLog& log);

// Back into the order of the IOD text.
void SortByFileIndex(std::vector<IodSiteObservation>& observations);

// The residual table in the order of the list; with findOffset again at the best time offset.
// The list's times are the same afterwards.
void EvaluateObservations(const Sgp4Satellite& satellite,
                          std::span<const IodSiteObservation> observations, bool findOffset,
                          const TleCommandLog& log);

// The common offset (days) of the dates that gives the smallest RMSE found by a damped Newton
// search; the inputs are left at their dates as read.
double FindTimeOffset(const Sgp4Satellite& satellite, TleFitInputs& inputs,
                      const TleCommandLog& log);

struct RefinedTle {
  std::string line1, line2;
};

// The differential correction of the input's TLE against its observations; nothing when the fit
// fails. Its progress lines are logged timestamped.
std::optional<RefinedTle> RefineTle(TleFitCommandInput input, const TleCommandLog& log);
