#include "satellites/orbit_from_three_observations.h"

#include <cmath>
#include <limits>

#include "satellites/fg_series.h"
#include "satellites/orbit_from_two_observations.h"
#include "satellites/solve_linear6.h"

namespace {

constexpr int kIterationLimit = 2000;
constexpr double kBlowUp = 1e9;
constexpr double kSettled = 1e-12;
constexpr double kLooseEnd = 0.001;

using Rows = std::array<std::array<double, 7>, 6>;

// The two equations that put f P + g V on the line of sight u from observer R.
void LineOfSightRows(Rows& rows, int first, const OrbitVec& u, const OrbitVec& observer, double f,
                     double g) {
  rows[first] = {
      u[2] * f, 0, -u[0] * f, u[2] * g, 0, -u[0] * g, u[2] * observer[0] - u[0] * observer[2]};
  rows[first + 1] = {
      0, -u[2] * f, u[1] * f, 0, -u[2] * g, u[1] * g, u[1] * observer[2] - u[2] * observer[1]};
}

}  // namespace

int SolveThreeObservations(OrbitSolution& solution, const ObservationArrays& observations, int mode,
                           double& residualSum, int& stopIteration) {
  SolveTwoObservations(solution, observations, mode, residualSum, 0, 0);
  OrbitVec p = solution.position, v = solution.velocity;
  const double jd2 = observations.timeRecords[1][0];
  const double tau1 = (observations.timeRecords[0][0] - jd2) / kCanonicalTimeUnitDays;
  const double tau3 = (observations.timeRecords[2][0] - jd2) / kCanonicalTimeUnitDays;
  const bool firstPass = stopIteration < 0;
  int bestIteration = 0;
  double bestChange = std::numeric_limits<double>::infinity(), change = 0;
  auto finish = [&](int code) {
    if (!firstPass) return code;
    stopIteration = bestIteration;
    return 0;
  };
  for (int iteration = 0;; ++iteration) {
    if (iteration > kIterationLimit)
      return finish(change > kLooseEnd ? kThreeObservationsNoConvergence : 0);
    double f1, g1, f3, g3;
    FGSeries(p, v, tau1, f1, g1);
    FGSeries(p, v, tau3, f3, g3);
    if (std::fabs(f1) > kBlowUp || std::fabs(g1) > kBlowUp || std::fabs(f3) > kBlowUp ||
        std::fabs(g3) > kBlowUp)
      return finish(kThreeObservationsUnstable);
    solution.position = p;
    solution.velocity = v;
    Rows rows;
    LineOfSightRows(rows, 0, observations.linesOfSight[0], observations.observerPositions[0], f1,
                    g1);
    LineOfSightRows(rows, 2, observations.linesOfSight[1], observations.observerPositions[1], 1, 0);
    LineOfSightRows(rows, 4, observations.linesOfSight[2], observations.observerPositions[2], f3,
                    g3);
    std::array<double, 6> x;
    if (!SolveLinear6(rows, x)) return finish(kThreeObservationsSingular);
    const OrbitVec newP = 0.25 * (3.0 * p + OrbitVec{x[0], x[1], x[2]});
    const OrbitVec newV = 0.25 * (3.0 * v + OrbitVec{x[3], x[4], x[5]});
    if (!firstPass && iteration == stopIteration) return 0;
    change = Norm(newP - p);
    if (iteration == 0 || change < bestChange) {
      bestChange = change;
      bestIteration = iteration;
    }
    p = newP;
    v = newV;
    if (change <= kSettled) return finish(0);
  }
}
