#include "orbits/sat_id_settings.h"

#include <cstring>
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/service_hosts.h"

namespace {

constexpr std::size_t kPathOffset = 4, kPathBytes = 4096;
constexpr std::size_t kMatchesOffset = 4100, kRadiusOffset = 4104, kMismatchOffset = 4112;

template <typename T>
T Field(std::span<const unsigned char> bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::string SatIdSettingsPath() {
  return DataFolderFile("/path_sat_id.dat");
}

std::optional<SatIdSettings> DecodeSatIdSettings(std::span<const unsigned char> bytes) {
  if (bytes.size() < kSatIdSettingsBytes) return std::nullopt;
  if (Field<std::int32_t>(bytes, 0) != kSatIdSettingsVersion) return std::nullopt;
  SatIdSettings settings;
  const auto* path = reinterpret_cast<const char*>(bytes.data() + kPathOffset);
  settings.exePath.assign(path, strnlen(path, kPathBytes));
  settings.maxMatchesPerObject = Field<std::int32_t>(bytes, kMatchesOffset);
  settings.maxRadius = Field<double>(bytes, kRadiusOffset);
  settings.maxMotionMismatch = Field<double>(bytes, kMismatchOffset);
  return settings;
}

std::vector<unsigned char> EncodeSatIdSettings(const SatIdSettings& settings) {
  ByteWriter w;
  w.Int32(kSatIdSettingsVersion);
  WriteTextField(w, settings.exePath, kPathBytes);
  w.Int32(settings.maxMatchesPerObject);
  w.Double(settings.maxRadius);
  w.Double(settings.maxMotionMismatch);
  return w.Take();
}

bool LoadSatIdSettings(SatIdSettings& settings) {
  const std::string path = SatIdSettingsPath();
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, kSatIdSettingsBytes);
  const std::optional<SatIdSettings> read = bytes ? DecodeSatIdSettings(*bytes) : std::nullopt;
  if (!read) return false;
  settings = *read;
  return true;
}

bool SaveSatIdSettings(const SatIdSettings& settings) {
  const std::string path = SatIdSettingsPath();
  return !path.empty() && WriteFileAtomic(path, EncodeSatIdSettings(settings));
}

std::array<std::string, 6> SatIdResourceLinks() {
  const std::string site = LoadServiceHosts().webSite;
  return {site + "/sat_id",          site + "/sat_id/history",         site + "/tle",
          site + "/tle/ALL_TLE.ZIP", site + "/tle/mirror/ALL_TLE.ZIP", site + "/tle/other"};
}
