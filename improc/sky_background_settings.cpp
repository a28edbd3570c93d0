/*
 * Stores the sky settings as a fixed 16-byte record behind a version number, written atomically to
 * the data folder. The padding written by the encoder and the skips in the decoder must stay in
 * step.
 */
#include "improc/sky_background_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/settings_sky_bkgnd.dat";
constexpr std::size_t kRecordBytes = 16;

}  // namespace

std::vector<unsigned char> EncodeSkyBackgroundSettingsFile(const SkyBackgroundSettings& s) {
  ByteWriter w;
  w.Int32(kSkyBackgroundSettingsVersion);
  w.Byte(s.excludeZeroSamples);
  w.Byte(s.useQuadrants);
  // Puts quadrantChoice at byte 4 of the record; the three zeros further down put statistic at
  // byte 12.
  w.Zeros(2);
  w.Int32(s.quadrantChoice);
  w.Byte(s.removeOutliers);
  w.Zeros(3);
  w.Int32(s.statistic);
  return w.Take();
}

std::optional<SkyBackgroundSettings> DecodeSkyBackgroundSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kSkyBackgroundSettingsVersion || r.remaining() < kRecordBytes)
    return std::nullopt;
  SkyBackgroundSettings s;
  // Any non-zero byte reads as true.
  s.excludeZeroSamples = *r.Byte() != 0;
  s.useQuadrants = *r.Byte() != 0;
  r.Skip(2);
  s.quadrantChoice = *r.Int32();
  s.removeOutliers = *r.Byte() != 0;
  r.Skip(3);
  s.statistic = *r.Int32();
  return s;
}

bool LoadSkyBackgroundSettings(SkyBackgroundSettings& settings) {
  // Reset first, so a failed load hands back defaults and not the caller's earlier values.
  settings = SkyBackgroundSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeSkyBackgroundSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveSkyBackgroundSettings(const SkyBackgroundSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeSkyBackgroundSettingsFile(settings));
}
