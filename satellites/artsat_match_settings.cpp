#include "satellites/artsat_match_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr double ArtSatMatchSettings::*kDoubles[] = {
    &ArtSatMatchSettings::spaceTrackMaxCrossTrack, &ArtSatMatchSettings::spaceTrackMaxAlongTrack,
    &ArtSatMatchSettings::spaceTrackMaxSpeedRatio, &ArtSatMatchSettings::spaceTrackMaxDeltaPa,
    &ArtSatMatchSettings::otherMaxCrossTrack,      &ArtSatMatchSettings::otherMaxAlongTrack,
    &ArtSatMatchSettings::otherMaxSpeedRatio,      &ArtSatMatchSettings::otherMaxDeltaPa,
    &ArtSatMatchSettings::manualMaxSpeedRatio,     &ArtSatMatchSettings::manualMaxDeltaPa,
};
constexpr std::uint8_t ArtSatMatchSettings::*kFlags[] = {&ArtSatMatchSettings::useSpaceTrack,
                                                         &ArtSatMatchSettings::useTlePropagator,
                                                         &ArtSatMatchSettings::useTavrel};

}  // namespace

void ArtSatMatchSettings::SetDefaults(ArtSatMatchSettings& settings) {
  settings = ArtSatMatchSettings{};
}

std::vector<unsigned char> EncodeArtSatMatchSettingsFile(const ArtSatMatchSettings& s) {
  ByteWriter w;
  w.Int32(kArtSatMatchSettingsVersion);
  for (auto field : kDoubles) w.Double(s.*field);
  for (auto flag : kFlags) w.Byte(s.*flag);
  w.Bytes(s.reserved);
  return w.Take();
}

bool DecodeArtSatMatchSettingsFile(std::span<const unsigned char> bytes,
                                   ArtSatMatchSettings& settings) {
  ArtSatMatchSettings::SetDefaults(settings);
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kArtSatMatchSettingsVersion ||
      r.remaining() < kArtSatMatchSettingsBytes)
    return false;
  ArtSatMatchSettings s;
  for (auto field : kDoubles) s.*field = *r.Double();
  for (auto flag : kFlags) s.*flag = *r.Byte();
  r.Bytes(s.reserved);
  settings = s;
  return true;
}

bool ArtSatMatchSettings::Load(ArtSatMatchSettings& settings) {
  SetDefaults(settings);
  const std::string path = DataFolderFile(kArtSatMatchSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kArtSatMatchSettingsBytes);
  return bytes && DecodeArtSatMatchSettingsFile(*bytes, settings);
}

void ArtSatMatchSettings::Save(const ArtSatMatchSettings& settings) {
  const std::string path = DataFolderFile(kArtSatMatchSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeArtSatMatchSettingsFile(settings));
}
