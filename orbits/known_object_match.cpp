#include "orbits/known_object_match.h"

#include <algorithm>
#include <cmath>

#include "foundation/positional_astronomy.h"

double PositionAngleDifference(double a, double b) {
  const double forward = std::fmod(a - b + 720.0, 360.0);
  const double backward = std::fmod(b - a + 720.0, 360.0);
  return std::min(forward, backward);
}

const OrbitRecord* FindMatchingKnownObject(const KnownObjectSettings& settings,
                                           std::span<const OrbitRecord> records, double trackRa,
                                           double trackDec, double trackSpeed, double trackAngle,
                                           double& distanceArcsec) {
  double best = settings.matchDistance * 60.0;
  distanceArcsec = best;
  const OrbitRecord* result = nullptr;
  for (const OrbitRecord& r : records) {
    const double sep = AngularSeparationArcsec(r.computedRa, r.computedDec, trackRa, trackDec);
    if (!(sep <= best)) continue;
    if (PositionAngleDifference(r.computedAngle, trackAngle) > settings.matchAngle) continue;
    if (std::fabs(r.computedSpeed - trackSpeed) > settings.matchSpeed) continue;
    best = sep;
    distanceArcsec = sep;
    result = &r;
  }
  return result;
}

int TrimNameAtParen(std::string& name) {
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] == '(' && name[i - 1] == ' ') {
      name.resize(i - 1);
      break;
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return static_cast<int>(name.size()) - 1;
}
