#pragma once
// An initial element set from the IOD observations of the report: two or three observations of
// one site solved into a TLE, which goes to the TLE propagator's store, or as its request TLE
// into a fast-follow run of the session planner.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "satellites/iod_report_source.h"
#include "satellites/tle_propagator_port.h"

// The signature of ComputeTLEFromObservations.
using TleFromObservationsFn = std::function<int(
    std::string_view line1, std::string_view line2, std::optional<std::string_view> line3,
    std::string_view siteLine, std::string& outLine1, std::string& outLine2,
    double fixedModeSelector, double fixedDistance)>;

// ComputeTLEFromObservations itself.
TleFromObservationsFn DefaultTleFromObservations();

struct GenerateTleLinks {
  // The TLE propagator, opened when it is closed; null when there is none.
  std::function<TlePropagatorPort*()> openPropagator;
  TleFromObservationsFn solve = DefaultTleFromObservations();
};

// fromFile reads the report file instead of the window's text and hands the TLE to a
// fast-follow run; firstAndLast solves from the first and last observation only. Every failure
// is one box owned by the window.
void GenerateTLE(IodReportSource& window, bool fromFile, bool firstAndLast,
                 const GenerateTleLinks& links);

struct RangeSweepPair {
  std::string line1;  // the earliest observation
  std::string line2;  // the one nearest the span its rate asks for
  std::string siteLine;
};

// The pair of the window's observations that the range sweep solves; nothing after a box.
std::optional<RangeSweepPair> ChooseRangeSweepPair(IodReportSource& window);
