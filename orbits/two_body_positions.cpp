#include "orbits/two_body_positions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "compute/cpu_thread_pool.h"
#include "foundation/positional_astronomy.h"
#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"

std::optional<TwoBodyInstant> TwoBodyInstantAt(std::int64_t seconds) {
  const std::tm* utc = TimeToCalendarUtc(&seconds);
  if (!utc) return std::nullopt;
  TwoBodyInstant out;
  out.date = {utc->tm_year + 1900, utc->tm_mon + 1, utc->tm_mday,
              utc->tm_hour + utc->tm_min / 60.0 + utc->tm_sec / 3600.0};
  SolarPositionData spa =
      FixedSolarInputs(out.date.year, out.date.month, out.date.day, out.date.hour);
  if (CalculateSolarPosition(spa) != 0) return std::nullopt;
  out.sunDistance = spa.earthRadius;
  out.sunLongitude = spa.geocentricLongitude;
  out.sun = PlaceOrbitSun(out.date, out.sunDistance, out.sunLongitude);
  return out;
}

namespace {

// Records per share of the thread pool.
constexpr std::size_t kShare = 4096;

void PlaceRecord(OrbitRecord& r, const TwoBodyInstant& a, const TwoBodyInstant& b) {
  const OrbitRecordPosition p = r.ComputePosition(a.date, a.sun);
  r.positionValid = p.found;
  if (!p.found) return;
  r.computedRa = p.ra;
  r.computedDec = p.dec;
  r.computedMagnitude = p.magnitude;
  r.computedDistance = 0.0;
  const OrbitRecordPosition later = r.ComputePosition(b.date, b.sun, false);
  const SkyMotion motion = MotionRateAndPA(p.ra, p.dec, later.ra, later.dec, 3600.0);
  r.computedSpeed = motion.rate;
  r.computedAngle = motion.positionAngle;
}

}  // namespace

void ComputeTwoBodyPositions(std::span<OrbitRecord> records, double midTime,
                             const std::atomic<bool>* cancel) {
  const auto t1 = static_cast<std::int64_t>(midTime);
  const std::optional<TwoBodyInstant> a = TwoBodyInstantAt(t1);
  const std::optional<TwoBodyInstant> b = TwoBodyInstantAt(t1 + 3600);
  const auto share = [&](int k) {
    const std::size_t first = static_cast<std::size_t>(k) * kShare;
    for (OrbitRecord& r : records.subspan(first, std::min(kShare, records.size() - first))) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return;
      if (a && b) {
        PlaceRecord(r, *a, *b);
      } else {
        r.positionValid = false;
      }
    }
  };
  const int shares = static_cast<int>((records.size() + kShare - 1) / kShare);
  CpuThreadPool pool(std::min(CpuThreadPool::DefaultThreadCount(), shares - 1));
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
