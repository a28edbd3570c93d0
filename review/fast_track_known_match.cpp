/*
 * Lets the known-object comparison read and change fast tracks through pointers taken at
 * construction, so the list's elements have to stay in place while the items are in use.
 */
#include "review/fast_track_known_match.h"

namespace review {

namespace {

// Without a mutex the returned guard owns nothing, so callers can hold it the same way in both
// cases.
std::unique_lock<std::mutex> LockIf(std::mutex* lock) {
  return lock ? std::unique_lock(*lock) : std::unique_lock<std::mutex>();
}

}  // namespace

FastTrackKnownObjectItems::FastTrackKnownObjectItems(FastTrackList& tracks, std::mutex* lock)
    : lock_(lock) {
  tracks_.reserve(tracks.size());
  for (FastTrackRecord& t : tracks) tracks_.push_back(&t);
}

KnownObjectProbe FastTrackKnownObjectItems::Clear(std::size_t i) {
  FastTrackRecord& track = *tracks_[i];
  const auto held = LockIf(lock_);
  track.KnownMatch = nullptr;
  return {track.StartX, track.StartY, track.Rate, track.PA};
}

void FastTrackKnownObjectItems::Attach(std::size_t i, OrbitRecord& object, double distanceArcsec) {
  FastTrackRecord& track = *tracks_[i];
  const auto held = LockIf(lock_);
  track.KnownMatch = &object;
  // Converts arcseconds to arcminutes: 90 is stored as 1.5.
  track.KnownDistance = static_cast<float>(distanceArcsec / 60.0);
}

}  // namespace review
