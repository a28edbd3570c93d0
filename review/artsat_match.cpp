#include "review/artsat_match.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

#include "foundation/positional_astronomy.h"

namespace review {

namespace {

struct Limits {
  double crossTrack, alongTrack, speedRatio, angle;
};

Limits LimitsFor(const ArtSatTolerances& t, const FastTrackRecord& track, const SatEntry& entry) {
  const std::size_t group = entry.sourceKind == kSatSourceSpaceTrack ? 0 : 4;
  Limits limits{t[group], t[group + 1], t[group + 2], t[group + 3]};
  if (track.AddedByHand) {
    limits.speedRatio = t[8];
    limits.angle = t[9];
    if (track.PA > 900.0f) limits.speedRatio = limits.angle = 0.0;
  }
  return limits;
}

struct Approach {
  double distance;  // arcmin
  double time;
};

// The nearest the satellite comes to (ra, dec) within the along-track window around the
// track time: the reference time, then up to 20 secant steps towards distance zero.
Approach ClosestApproach(const SatelliteSky& sky, const SatEntry& entry, double ra, double dec,
                         double t0, double trackTime, double alongTrack,
                         const SatObserver& observer) {
  const auto inWindow = [&](double t) {
    return alongTrack <= 0.0 || std::abs(t - trackTime) < alongTrack;
  };
  Approach best{SatDistanceAtTime(sky, entry, ra, dec, t0, observer), t0};
  if (alongTrack > 0.0 && std::abs(t0 - trackTime) > alongTrack) best.distance = 1e9;
  double u = t0 + 10.0;
  for (int i = 0; i < 20; ++i) {
    if (std::abs(u - t0) > 3600.0) break;
    const double d1 = SatDistanceAtTime(sky, entry, ra, dec, u, observer);
    const double d2 = SatDistanceAtTime(sky, entry, ra, dec, u + 1.0, observer);
    if (std::abs(d2 - d1) <= 1e-12) break;
    if (d1 < best.distance && inWindow(u)) best = {d1, u};
    u -= d1 / (d2 - d1);
  }
  return best;
}

double AngleDifference(double a, double b) {
  return std::min(std::fmod(a - b + 1440.0, 360.0), std::fmod(b - a + 1440.0, 360.0));
}

// Top-down stable merge sort of the order of matches.
void MergeSort(std::vector<std::size_t>& order, const std::vector<SatMatch>& matches) {
  if (order.size() < 2) return;
  const auto middle = order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2);
  std::vector<std::size_t> left(order.begin(), middle), right(middle, order.end());
  MergeSort(left, matches);
  MergeSort(right, matches);
  std::size_t l = 0, r = 0, k = 0;
  while (l < left.size() && r < right.size())
    order[k++] = CompareSatMatches(matches[right[r]], matches[left[l]]) ? right[r++] : left[l++];
  while (l < left.size()) order[k++] = left[l++];
  while (r < right.size()) order[k++] = right[r++];
}

// Sorts matches; the new position of the match that was at index tracked.
std::size_t SortMatches(std::vector<SatMatch>& matches, std::size_t tracked) {
  std::vector<std::size_t> order(matches.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  MergeSort(order, matches);
  std::vector<SatMatch> sorted;
  sorted.reserve(matches.size());
  std::size_t position = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == tracked) position = i;
    sorted.push_back(std::move(matches[order[i]]));
  }
  matches = std::move(sorted);
  return position;
}

std::string IdentificationText(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return std::string(text);
}

bool IsBetterThanAKeptMatch(const std::vector<SatMatch>& matches, double distance, double offset) {
  return std::any_of(matches.begin(), matches.end(), [&](const SatMatch& m) {
    return m.distance > distance || std::abs(m.entry.matchTimeOffset) > std::abs(offset);
  });
}

}  // namespace

bool CompareSatMatches(const SatMatch& a, const SatMatch& b) {
  const double da = a.distance, db = b.distance;
  const double ta = std::abs(a.entry.matchTimeOffset), tb = std::abs(b.entry.matchTimeOffset);
  if (std::abs(da - db) * 5.0 > std::abs(ta - tb)) return da < db;
  return ta < tb;
}

double SatDistanceAtTime(const SatelliteSky& sky, const SatEntry& entry, double ra, double dec,
                         double t, const SatObserver& observer, double* speed, double* pa) {
  const bool withRate = speed || pa;
  const SatSighting seen = sky.Sight(entry, observer, t, withRate);
  if (speed) *speed = seen.rate;
  if (pa) *pa = seen.pa;
  return AngularSeparationArcsec(seen.ra, seen.dec, ra, dec) / 60.0;
}

void MatchTrackWithSat(const SatelliteSky& sky, const ArtSatTolerances& tolerances,
                       FastTrackRecord& track, double trackTime, const SatEntry& entry, double t0,
                       const SatObserver& observer) {
  if (!entry.elements) return;
  const Limits limits = LimitsFor(tolerances, track, entry);
  const double ra = track.HitRA[0], dec = track.HitDec[0];
  const Approach best =
      ClosestApproach(sky, entry, ra, dec, t0, trackTime, limits.alongTrack, observer);
  if (limits.crossTrack > 0.0 && best.distance > limits.crossTrack) return;
  double satSpeed = 0.0, satPa = 0.0;
  SatDistanceAtTime(sky, entry, ra, dec, best.time, observer, &satSpeed, &satPa);
  const double offset = best.time - trackTime;
  const double trackSpeed = track.Rate;
  const double ratio =
      std::max(trackSpeed, satSpeed) / std::max(1e-5, std::min(trackSpeed, satSpeed));
  if (limits.speedRatio > 0.0 && ratio > limits.speedRatio) return;
  if (limits.angle > 0.0 && AngleDifference(track.PA, satPa) > limits.angle) return;

  std::vector<SatMatch>& matches = track.SatMatches;
  if (!IsBetterThanAKeptMatch(matches, best.distance, offset) && matches.size() >= kMaxSatMatches)
    return;
  SatMatch candidate{static_cast<float>(best.distance), entry};
  candidate.entry.matchSpeed = satSpeed;
  candidate.entry.matchPA = satPa;
  candidate.entry.matchDistance = best.distance;
  candidate.entry.matchTimeOffset = offset;
  matches.push_back(std::move(candidate));
  const bool leads = SortMatches(matches, matches.size() - 1) == 0;
  if (matches.size() > kMaxSatMatches) matches.pop_back();
  if (!leads) return;
  track.SatName = IdentificationText(entry.name);
  track.SatDesignation = IdentificationText(entry.designation);
  track.SatRate = static_cast<float>(satSpeed);
  track.SatPA = static_cast<float>(satPa);
  track.SatTimeOffset = static_cast<float>(offset);
}

int ArtSatWorkerCount(int processors) {
  return std::clamp(processors - 2, 1, 8);
}

}  // namespace review
