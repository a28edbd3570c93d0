#pragma once
// Where a loaded track file's lists go: the cross-match mark, the fast tracks and the metadata.

#include "tracker/fast_track_record.h"

struct TrackFileMetadata;

class TrackListSink {
 public:
  TrackListSink() = default;
  TrackListSink(const TrackListSink&) = delete;
  TrackListSink& operator=(const TrackListSink&) = delete;

  virtual void SetCrossMatchedList(bool crossMatched) = 0;
  virtual FastTrackList& FastTracks() = 0;
  // A copy of metadata, or none.
  virtual void SetTrackListMetadata(const TrackFileMetadata* metadata) = 0;

 protected:
  ~TrackListSink() = default;
};
