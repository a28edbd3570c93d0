#include "satellites/tle_from_observations.h"

#include <cmath>
#include <numbers>

#include "foundation/printf_text.h"
#include "satellites/iod_observation_reader.h"
#include "satellites/orbit_from_three_observations.h"
#include "satellites/orbit_from_two_observations.h"
#include "satellites/sat_date_time.h"
#include "satellites/state_to_mean_elements.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kSmallestMeanMotion = 1e-5;  // revolutions per day

struct Attempt {
  OrbitSolution solution;
  double residualSum = 0;
  int code = 0;
};

OrbitSolution FromTwoObservations(const OrbitSolution& start, const ObservationArrays& obs,
                                  double fixedModeSelector, double fixedDistance) {
  Attempt stop{start}, best{start};
  SolveTwoObservations(stop.solution, obs, kStopOnIncreaseMode, stop.residualSum, fixedModeSelector,
                       fixedDistance);
  SolveTwoObservations(best.solution, obs, kKeepBestMode, best.residualSum, fixedModeSelector,
                       fixedDistance);
  return stop.residualSum < best.residualSum ? stop.solution : best.solution;
}

Attempt ThreeObservationsInMode(const OrbitSolution& start, const ObservationArrays& obs,
                                int mode) {
  Attempt attempt{start};
  OrbitSolution firstPass = start;
  int stopIteration = -1;
  SolveThreeObservations(firstPass, obs, mode, attempt.residualSum, stopIteration);
  attempt.code =
      SolveThreeObservations(attempt.solution, obs, mode, attempt.residualSum, stopIteration);
  if (attempt.code != 0) return attempt;
  OrbitSolution& s = attempt.solution;
  s.velocity = kXke * s.velocity;
  if (!StateToMeanElements(s, s.position, s.velocity, mode, attempt.residualSum))
    attempt.code = kTleFromObservationsNoElements;
  return attempt;
}

Attempt FromThreeObservations(const OrbitSolution& start, const ObservationArrays& obs) {
  Attempt stop = ThreeObservationsInMode(start, obs, kStopOnIncreaseMode);
  Attempt best = ThreeObservationsInMode(start, obs, kKeepBestMode);
  if ((stop.code == 0) != (best.code == 0)) {
    Attempt& succeeded = stop.code == 0 ? stop : best;
    return succeeded;
  }
  return stop.residualSum < best.residualSum ? stop : best;
}

bool ValidElements(const OrbitSolution& s) {
  return !std::isnan(s.inclination) && !std::isnan(s.argPerigee) && !std::isnan(s.eccentricity) &&
         !std::isnan(s.meanMotion) && s.meanMotion >= kSmallestMeanMotion;
}

void WriteLines(const OrbitSolution& s, std::string& outLine1, std::string& outLine2) {
  SatDateTime epoch;
  epoch.FromJulianDate(s.epoch);
  std::string line1 = PrintfText("1 %sU %-8s %014.8f 0.00000087  00000-0  50000-4 0    00",
                                 s.catalogNumber.c_str(), s.designator.c_str(), epoch.tleEpoch);
  const std::string digits = EccentricityDigits(s.eccentricity);
  std::string line2 = PrintfText(
      "2 %s %8.4lf %8.4lf %.7s %8.4lf %8.4lf %11.8lf    00", s.catalogNumber.c_str(),
      s.inclination * kDegreesPerRadian, s.ascendingNode * kDegreesPerRadian, digits.c_str(),
      s.argPerigee * kDegreesPerRadian, s.meanAnomaly * kDegreesPerRadian, s.meanMotion);
  SetTleChecksum(line1);
  SetTleChecksum(line2);
  outLine1 = line1;
  outLine2 = line2;
}

}  // namespace

int ComputeTLEFromObservations(std::string_view line1, std::string_view line2,
                               std::optional<std::string_view> line3, std::string_view siteLine,
                               std::string& outLine1, std::string& outLine2,
                               double fixedModeSelector, double fixedDistance) {
  OrbitSolution start;
  start.lines = {std::string(line1.substr(0, kObservationSlotChars)),
                 std::string(line2.substr(0, kObservationSlotChars)),
                 line3 ? std::string(line3->substr(0, kObservationSlotChars)) : std::string()};
  start.siteLine = std::string(siteLine);
  start.observationCount = line3 ? 3 : 2;
  ObservationArrays observations;
  if (!read_obs(start, observations)) return kTleFromObservationsUnreadable;
  Attempt chosen{start};
  if (start.observationCount == 2)
    chosen.solution = FromTwoObservations(start, observations, fixedModeSelector, fixedDistance);
  else
    chosen = FromThreeObservations(start, observations);
  if (!ValidElements(chosen.solution)) return kTleFromObservationsNoElements;
  WriteLines(chosen.solution, outLine1, outLine2);
  return chosen.code;
}
