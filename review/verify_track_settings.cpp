#include "review/verify_track_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

std::vector<unsigned char> EncodeVerifyTrackSettingsFile(const VerifyTrackSettings& s) {
  ByteWriter w;
  w.Int32(kVerifyTrackSettingsVersion);
  w.Byte(s.advancedMode);
  w.Bytes(s.padding);
  w.Int32(s.substackPhotometry);
  w.Int32(s.stacks);
  w.Int32(s.observations);
  w.Bytes(s.reserved);
  return w.Take();
}

bool DecodeVerifyTrackSettingsFile(std::span<const unsigned char> bytes,
                                   VerifyTrackSettings& settings) {
  settings = VerifyTrackSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kVerifyTrackSettingsVersion ||
      r.remaining() < kVerifyTrackSettingsBytes)
    return false;
  VerifyTrackSettings s;
  s.advancedMode = *r.Byte();
  r.Bytes(s.padding);
  s.substackPhotometry = *r.Int32();
  s.stacks = *r.Int32();
  s.observations = *r.Int32();
  r.Bytes(s.reserved);
  settings = s;
  return true;
}

bool LoadVerifyTrackSettings(VerifyTrackSettings& settings) {
  settings = VerifyTrackSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kVerifyTrackSettingsFile), 4 + kVerifyTrackSettingsBytes);
  return bytes && DecodeVerifyTrackSettingsFile(*bytes, settings);
}

void SaveVerifyTrackSettings(const VerifyTrackSettings& settings) {
  const std::string path = DataFolderFile(kVerifyTrackSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeVerifyTrackSettingsFile(settings));
}

}  // namespace review
