#include "satellites/tle_fit_commands.h"

#include <algorithm>
#include <cmath>

#include "foundation/printf_text.h"
#include "satellites/sat_input_lines.h"
#include "satellites/tle_differential_correction.h"
#include "satellites/tle_line_writer.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_residuals.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSlopeStep = 1e-6;  // days
constexpr double kOffsetTolerance = 1e-7;
constexpr int kMaxOffsetIterations = 100;
constexpr double kRefineTargetRms = 1e-5;
constexpr std::string_view kResidualHeader =
    "Num........dRA.........dDec.......................Observation................................."
    "............";

void LogError(const TleCommandLog& log, std::string_view text) {
  log(text, true);
}

std::string ArcText(std::span<const IodSiteObservation> list) {
  const auto [first, last] = std::minmax_element(
      list.begin(), list.end(),
      [](const IodSiteObservation& a, const IodSiteObservation& b) { return a.time < b.time; });
  const double arc = list.empty() ? 0.0 : last->time - first->time;
  if (arc > 3600) return PrintfText("Observation arc=[%.2f] hours", arc / 3600);
  if (arc > 60) return PrintfText("Observation arc=[%.2f] minutes", arc / 60);
  return PrintfText("Observation arc=[%.2f] seconds", arc);
}

// Residual lines are plain; other progress lines of a fit are timestamped.
TleFitProgress ProgressTo(const TleCommandLog& log) {
  return [&log](int wParam, std::string_view text) { log(text, wParam == 0); };
}

void ResidualTable(const Sgp4Satellite& satellite, const TleFitInputs& in,
                   const TleCommandLog& log) {
  log(kResidualHeader, false);
  const double rms =
      TleRmsResidual(ProgressTo(log), satellite, in.observations, in.observerPositions);
  log(PrintfText("Overall RMSE=[%f]", rms), false);
}

double RmsAt(const Sgp4Satellite& satellite, TleFitInputs& in, double days) {
  SetTimeOffset(in, days);
  return TleRmsResidual({}, satellite, in.observations, in.observerPositions);
}

}  // namespace

std::optional<TleFitCommandInput> PrepareTleFitCommand(IodReportSource* window,
                                                       std::string_view tleText,
                                                       const TleCommandLog& log) {
  if (!window) {
    LogError(log, "Error: IOD report window must be open.");
    return std::nullopt;
  }
  if (tleText.empty()) {
    LogError(log, "Error: Failed to get TLE contents.");
    LogError(log, "Error: Please specify an input TLE.");
    return std::nullopt;
  }
  const std::optional<TlePair> pair = ExtractTlePair(tleText);
  if (!pair) {
    LogError(log, "Error: Please specify an input TLE.");
    return std::nullopt;
  }
  TleFitCommandInput input;
  if (ParseTLELines(pair->line1, pair->line2, input.satellite) < 0) {
    LogError(log, "Error: Could not load specified TLE; check formatting.");
    return std::nullopt;
  }
  input.line1 = pair->line1;
  input.line2 = pair->line2;
  IodSiteObservations read = ReadIodObservationsWithSites(*window);
  if (read.error) {
    LogError(log, *read.error);
    return std::nullopt;
  }
  log(PrintfText("Found [%i] observations across [%i] site(s).",
                 static_cast<int>(read.observations.size()), static_cast<int>(read.sites.size())),
      true);
  log(ArcText(read.observations), true);
  input.observations = std::move(read.observations);
  return input;
}

void SortByFileIndex(std::vector<IodSiteObservation>& observations) {
  std::stable_sort(
      observations.begin(), observations.end(),
      [](const IodSiteObservation& a, const IodSiteObservation& b) { return a.index < b.index; });
}

void EvaluateObservations(const Sgp4Satellite& satellite,
                          std::span<const IodSiteObservation> observations, bool findOffset,
                          const TleCommandLog& log) {
  TleFitInputs in = BuildTleFitInputs(observations);
  log("------ Residuals (in arcseconds) ------", false);
  ResidualTable(satellite, in, log);
  if (!findOffset) return;
  const double offset = FindTimeOffset(satellite, in, log);
  log(PrintfText("Found time offset=[%.3f] seconds", offset * kSecondsPerDay), false);
  SetTimeOffset(in, offset);
  log(PrintfText("------ With time offset=[%.3f] seconds ------", offset * kSecondsPerDay), false);
  ResidualTable(satellite, in, log);
  SetTimeOffset(in, 0.0);
}

double FindTimeOffset(const Sgp4Satellite& satellite, TleFitInputs& in, const TleCommandLog& log) {
  double offset = 0.0, damping = 0.5, previousRms = 1e6;
  double bestRms = 1e12, bestOffset = 0.0;
  for (int i = 0;; ++i) {
    const double rms = RmsAt(satellite, in, offset);
    if (rms < bestRms) {
      bestRms = rms;
      bestOffset = offset;
    }
    if (i >= 1 && previousRms > rms) damping = 0.75;
    if (i >= 1 && previousRms < rms) damping = 0.25;
    log(PrintfText("[%03i]: RMSE=[%f]  CurTimeOffset=[%f] seconds", i, rms,
                   offset * kSecondsPerDay),
        false);
    const double shifted = RmsAt(satellite, in, offset + kSlopeStep);
    SetTimeOffset(in, 0.0);
    const double slope = (shifted - rms) / kSlopeStep;
    if (slope == 0.0) break;
    const double next = offset - damping * rms / slope;
    const double delta = std::abs(next - offset);
    if (delta < kOffsetTolerance) {
      log(PrintfText("fDelta=[%f]... done.", delta), false);
      break;
    }
    if (i > kMaxOffsetIterations) break;
    previousRms = rms;
    offset = next;
  }
  return bestOffset;
}

std::optional<RefinedTle> RefineTle(TleFitCommandInput input, const TleCommandLog& log) {
  const TleFitInputs in = BuildTleFitInputs(input.observations);
  log(PrintfText("Current RMSE=[%f]",
                 TleRmsResidual({}, input.satellite, in.observations, in.observerPositions)),
      true);
  const TleFitProgress progress = [&log](int, std::string_view text) { log(text, true); };
  double eccentricity = 0, revsPerDay = 0, rms = 0;
  std::string line2 = input.line2;
  if (!FitTleToObservations(progress, input.satellite, line2, in.observerPositions, in.observations,
                            kRefineTargetRms, eccentricity, revsPerDay, rms))
    return std::nullopt;
  return RefinedTle{input.line1, FormatTLELine2(input.satellite, line2)};
}
