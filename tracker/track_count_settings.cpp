/*
 * Keeps the track count limit in an eight-byte settings file; Load and Save add the data folder's
 * path and the range check around the plain decoder and encoder.
 */
#include "tracker/track_count_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {
constexpr const char* kFileName = "/settings_tracker_conf.dat";
}

std::optional<std::int32_t> DecodeTrackCountFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  // An empty optional also compares unequal, so a file too short for the version ends here too.
  if (version != kTrackCountSettingsVersion) return std::nullopt;
  return r.Int32();
}

std::vector<unsigned char> EncodeTrackCountFile(std::int32_t maxTracks) {
  ByteWriter w;
  w.Int32(kTrackCountSettingsVersion);
  w.Int32(maxTracks);
  return w.Take();
}

bool LoadTrackerSettings1(std::int32_t& maxTracks) {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 8);
  if (!bytes) return false;
  const std::optional<std::int32_t> read = DecodeTrackCountFile(*bytes);
  if (!read) return false;
  maxTracks = *read >= 1 && *read <= kMaxTrackLimit ? *read : kDefaultMaxTracks;
  return true;
}

// Nothing is range-checked here: a saved 0 comes back from LoadTrackerSettings1 as 1000.
bool SaveTrackerSettings1(std::int32_t maxTracks) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeTrackCountFile(maxTracks));
}
