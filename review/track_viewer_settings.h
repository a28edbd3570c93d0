#pragma once
// "\settings_track_viewer.dat": the track viewer's animation, zoom, combine mode and filters.

#include <cstdint>
#include <span>
#include <vector>

namespace review {

struct TrackViewerSettings {
  bool showKnown = true;
  bool showUnknown = true;
  std::int32_t periodMs = 250;  // 0: no animation
  std::int32_t zoom = 0;        // 0 the smaller stamps, 1 the larger
  std::int32_t combine = 0;     // 0 median, 1 average
  bool fullStack = false;
};

constexpr std::int32_t kTrackViewerSettingsVersion = 0x20000;
constexpr std::size_t kTrackViewerRecordBytes = 72;
constexpr const char* kTrackViewerSettingsFile = "/settings_track_viewer.dat";

std::vector<unsigned char> EncodeTrackViewerSettings(const TrackViewerSettings& s);
// The defaults first; false (defaults kept) for another version or a short record.
bool DecodeTrackViewerSettings(std::span<const unsigned char> bytes, TrackViewerSettings& s);

bool LoadTrackViewerSettings(TrackViewerSettings& s);
bool SaveTrackViewerSettings(const TrackViewerSettings& s);

}  // namespace review
