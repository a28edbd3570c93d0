#include "orbits/two_body_positions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "compute/cpu_thread_pool.h"
#include "foundation/positional_astronomy.h"

namespace {

// Records per share of the thread pool.
constexpr std::size_t kShare = 4096;

void PlaceRecord(OrbitRecord& r, const ObserverInstant& a, const ObserverInstant& b) {
  const std::optional<KnownObjectPlace> p = AstrometricPlace(r, a);
  r.positionValid = p.has_value();
  if (!p) return;
  r.computedRa = p->ra;
  r.computedDec = p->dec;
  r.computedMagnitude = p->magnitude;
  r.computedDistance = 0.0;
  const std::optional<KnownObjectPlace> later = AstrometricPlace(r, b, false);
  if (!later) return;
  const SkyMotion motion = MotionRateAndPA(p->ra, p->dec, later->ra, later->dec, 3600.0);
  r.computedSpeed = motion.rate;
  r.computedAngle = motion.positionAngle;
}

}  // namespace

void ComputeTwoBodyPositions(std::span<OrbitRecord> records, double midTime,
                             const std::optional<GeodeticSite>& site,
                             const std::atomic<bool>* cancel) {
  const double t1 = std::trunc(midTime);
  const std::optional<ObserverInstant> a = ObserverAt(t1, site);
  const std::optional<ObserverInstant> b = ObserverAt(t1 + 3600.0, site);
  const auto share = [&](int k) {
    const std::size_t first = static_cast<std::size_t>(k) * kShare;
    for (OrbitRecord& r : records.subspan(first, std::min(kShare, records.size() - first))) {
      // After a cancel the records not reached lose what an earlier pass gave them.
      if (a && b && !(cancel && cancel->load(std::memory_order_relaxed))) {
        PlaceRecord(r, *a, *b);
      } else {
        r.positionValid = false;
      }
    }
  };
  const int shares = static_cast<int>((records.size() + kShare - 1) / kShare);
  CpuThreadPool pool(shares > 1 ? std::min(CpuThreadPool::DefaultThreadCount() + 1, shares) : 0);
  pool.Run(shares, share);
}

CandidateRadii CandidateSearchRadii(std::optional<double> diagonalArcmin, double searchMargin,
                                    bool largerCometWindow) {
  CandidateRadii radii;
  if (!diagonalArcmin) return radii;
  const double half = *diagonalArcmin / 60.0 * 0.5;
  radii.asteroid = half + searchMargin;
  radii.comet = half + 20.0 + (largerCometWindow ? 40.0 : 0.0);
  return radii;
}

bool IsAncientCometName(std::string_view name) {
  if (name.size() < 2 || name[1] != '/') return false;
  if (name[0] != 'C' && name[0] != 'D' && name[0] != 'P') return false;
  if (name.size() < 3 || name[2] == '-' || name[2] == ' ') return true;
  int year = 0;
  for (std::size_t i = 2; i < 6 && i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) break;
    year = year * 10 + (name[i] - '0');
  }
  return year < 2011;
}

std::vector<const OrbitRecord*> SelectCandidates(std::span<const OrbitRecord> records,
                                                 double centreRa, double centreDec,
                                                 const CandidateRadii& radii) {
  std::vector<const OrbitRecord*> out;
  for (const OrbitRecord& r : records) {
    const bool comet = r.elementType == kElementsComet;
    const bool anywhere = (comet && r.eccentricity > 0.9) || r.elementType == kElementsVariant;
    const double radius = comet ? radii.comet : radii.asteroid;
    // No nearer than the difference in declination (and the separation's rounding): most
    // records end here.
    if (!anywhere && std::abs(r.computedDec - centreDec) > radius + 1e-6) continue;
    if (IsAncientCometName(r.name)) continue;
    if (comet && r.eccentricity > 0.9) {
      out.push_back(&r);
      continue;
    }
    if (!r.positionValid) continue;
    if (r.elementType == kElementsVariant) {
      out.push_back(&r);
      continue;
    }
    const double degrees =
        AngularSeparationArcsec(r.computedRa, r.computedDec, centreRa, centreDec) / 3600.0;
    if (degrees <= radius) out.push_back(&r);
  }
  return out;
}
