#include "review/fast_track_results_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

std::vector<unsigned char> EncodeFastTrackResultsSettingsFile(const FastTrackResultsSettings& s) {
  ByteWriter w;
  w.Int32(kFastTrackResultsSettingsVersion);
  w.Byte(s.doubleClickToAnimate);
  w.Byte(s.enableAnimation);
  w.Byte(s.animateAllHits);
  w.Byte(s.followObject);
  w.Int32(s.intervalMs);
  w.Zeros(32);
  w.Byte(s.colorizeConfidence);
  w.Zeros(23);
  return w.Take();
}

bool DecodeFastTrackResultsSettingsFile(std::span<const unsigned char> bytes,
                                        FastTrackResultsSettings& settings) {
  settings = FastTrackResultsSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kFastTrackResultsSettingsVersion ||
      r.remaining() < kFastTrackResultsSettingsBytes)
    return false;
  FastTrackResultsSettings s;
  s.doubleClickToAnimate = *r.Byte();
  s.enableAnimation = *r.Byte();
  s.animateAllHits = *r.Byte();
  s.followObject = *r.Byte();
  s.intervalMs = *r.Int32();
  r.Skip(32);
  s.colorizeConfidence = *r.Byte();
  settings = s;
  return true;
}

bool LoadFastTrackerResultsSettings(FastTrackResultsSettings& settings) {
  settings = FastTrackResultsSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kFastTrackResultsSettingsFile),
                                  4 + kFastTrackResultsSettingsBytes);
  return bytes && DecodeFastTrackResultsSettingsFile(*bytes, settings);
}

void SaveFastTrackerResultsSettings(const FastTrackResultsSettings& settings) {
  const std::string path = DataFolderFile(kFastTrackResultsSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeFastTrackResultsSettingsFile(settings));
}

}  // namespace review
