#include "satellites/artsat_search_pair.h"

#include "foundation/positional_astronomy.h"

namespace {

constexpr double kFirstCandidateLimit = 1e9;  // seconds
constexpr double kShortestSpan = 1e-8;

ArtSatSearchPair PairOf(const IodSiteObservation& first, const IodSiteObservation& second) {
  return {first.siteLatitude, first.siteLongitude,   first.siteElevation,
          first.time,         first.rightAscension,  first.declination,
          second.time,        second.rightAscension, second.declination};
}

}  // namespace

std::optional<ArtSatSearchPair> ChooseArtSatSearchPair(
    std::span<const IodSiteObservation> observations) {
  if (observations.size() == 1) return PairOf(observations[0], observations[0]);
  std::optional<std::size_t> best;
  double bestDifference = kFirstCandidateLimit;
  for (std::size_t i = 1; i < observations.size(); ++i) {
    // The list runs by station: a pair across two stations has no common site or time order.
    if (observations[i].siteIndex != observations[i - 1].siteIndex) continue;
    const double difference = observations[i].time - observations[i - 1].time;
    if (difference < bestDifference) {
      bestDifference = difference;
      best = i;
    }
  }
  if (!best) return std::nullopt;
  return PairOf(observations[*best - 1], observations[*best]);
}

FastTrackRecord ArtSatSearchTrack(const ArtSatSearchPair& pair) {
  FastTrackRecord track;
  track.Accepted = 1;
  track.IodTimes = {pair.time1, pair.time2};
  track.HitRA[0] = pair.rightAscension1;
  track.HitDec[0] = pair.declination1;
  track.HitRA[1] = pair.rightAscension2;
  track.HitDec[1] = pair.declination2;
  track.HitCount = pair.time1 != pair.time2 ? 2 : 1;
  const double span = pair.time2 - pair.time1;
  const SkyMotion motion = MotionRateAndPA(pair.rightAscension1, pair.declination1,
                                           pair.rightAscension2, pair.declination2, span);
  track.Rate = static_cast<float>(span < kShortestSpan ? 1.0 : motion.rate);
  track.PA = static_cast<float>(motion.positionAngle);
  return track;
}
