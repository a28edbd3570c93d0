#pragma once
// Identifying the fast tracks with known objects: the tracks as items of the known-object
// comparison, by their integer first position, their speed and their position angle.

#include <mutex>
#include <vector>

#include "review/known_object_matching.h"
#include "tracker/fast_track_record.h"

namespace review {

// A snapshot of the list in list order. With a lock, each track's match fields change under it,
// so a reader holding the lock copies a track with its old or its new match.
class FastTrackKnownObjectItems : public KnownObjectMatchItems {
 public:
  explicit FastTrackKnownObjectItems(FastTrackList& tracks, std::mutex* lock = nullptr);
  std::size_t Count() const override { return tracks_.size(); }
  KnownObjectProbe Clear(std::size_t i) override;
  void Attach(std::size_t i, OrbitRecord& object, double distanceArcsec) override;

 private:
  std::vector<FastTrackRecord*> tracks_;
  std::mutex* lock_;
};

}  // namespace review
