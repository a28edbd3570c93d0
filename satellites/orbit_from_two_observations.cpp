#include "satellites/orbit_from_two_observations.h"

#include <algorithm>
#include <cmath>

#include "satellites/state_to_mean_elements.h"

namespace {

constexpr double kMinimumDistance = 1.002;
constexpr double kMaximumDistance = 8.0;
// The relaxation settles in a few thousand steps; the cap only stops a run that cannot.
constexpr int kRelaxationCap = 1000000;

struct ArcPoints {
  OrbitVec p1{}, p2{};
  double speed = 0;  // Earth radii per canonical time unit
};

ArcPoints PointsAtDistance(double r, const ObservationArrays& obs, double dt) {
  ArcPoints arc;
  PointAtGeocentricDistance(r, obs.observerPositions[0], obs.linesOfSight[0], arc.p1);
  PointAtGeocentricDistance(r, obs.observerPositions[1], obs.linesOfSight[1], arc.p2);
  const double theta = std::acos(Dot(arc.p1, arc.p2) / (r * r));
  arc.speed = theta * r * kCanonicalTimeUnitDays / dt;
  return arc;
}

// Relaxes the distance towards the circular-orbit distance of the arc's speed.
ArcPoints EstimatedArc(const ObservationArrays& obs, double dt) {
  const OrbitVec& u1 = obs.linesOfSight[0];
  const OrbitVec& u2 = obs.linesOfSight[1];
  const OrbitVec& r2 = obs.observerPositions[1];
  const double h = std::acos(Dot(u1, u2));
  const OrbitVec du = u2 - u1;
  const double s = Norm(Cross(du, r2)) / (Norm(du) * Norm(r2));
  const double hh = s * s * dt * 53.575;
  const double t = std::tan(h / 2);
  double j = 1.1;
  for (int i = 0; i < 3; ++i) j = std::min(7.0, hh / (std::sqrt(j) * t) + 1);
  ArcPoints arc;
  for (int i = 0; i < kRelaxationCap; ++i) {
    arc = PointsAtDistance(j, obs, dt);
    const double k = 1 / (arc.speed * arc.speed);
    j = (99 * j + k) / 100;
    if (j > kMaximumDistance || j < kMinimumDistance || std::fabs(j - k) <= 1e-8) break;
  }
  return arc;
}

}  // namespace

void PointAtGeocentricDistance(double r, const OrbitVec& observer, const OrbitVec& lineOfSight,
                               OrbitVec& point) {
  const double distance = Norm(observer);
  const double g = std::acos(Dot(lineOfSight, observer) / distance);
  double range = r - distance;
  if (g >= 0.001) {
    const double l = std::asin(std::sin(g) * distance / r);
    range = r * std::sin(g - l) / std::sin(g);
  }
  point = observer + range * lineOfSight;
}

void SolveTwoObservations(OrbitSolution& solution, const ObservationArrays& observations, int mode,
                          double& residualSum, double fixedModeSelector, double fixedDistance) {
  const double dt = observations.timeRecords[1][0] - observations.timeRecords[0][0];
  const ArcPoints arc = fixedModeSelector != 0 || fixedDistance != 0
                            ? PointsAtDistance(fixedDistance, observations, dt)
                            : EstimatedArc(observations, dt);
  const OrbitVec direction = Cross(Cross(arc.p1, arc.p2), arc.p2);
  solution.position = arc.p2;
  solution.velocity = (arc.speed * kXke / Norm(direction)) * direction;
  StateToMeanElements(solution, solution.position, solution.velocity, mode, residualSum);
}
