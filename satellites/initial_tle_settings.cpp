#include "satellites/initial_tle_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

std::vector<unsigned char> EncodeInitialTleSettingsFile(const InitialTleSettings& s) {
  ByteWriter w;
  w.Int32(kInitialTleSettingsVersion);
  w.Double(s.minRange);
  w.Double(s.maxRange);
  w.Double(s.step);
  w.Bytes(s.reserved);
  return w.Take();
}

bool DecodeInitialTleSettingsFile(std::span<const unsigned char> bytes,
                                  InitialTleSettings& settings) {
  settings = InitialTleSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kInitialTleSettingsVersion ||
      r.remaining() < kInitialTleSettingsBytes)
    return false;
  InitialTleSettings s;
  s.minRange = *r.Double();
  s.maxRange = *r.Double();
  s.step = *r.Double();
  r.Bytes(s.reserved);
  settings = s;
  return true;
}

bool InitialTleSettings::Load(InitialTleSettings& settings) {
  settings = InitialTleSettings{};
  const std::string path = DataFolderFile(kInitialTleSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kInitialTleSettingsBytes);
  return bytes && DecodeInitialTleSettingsFile(*bytes, settings);
}

void InitialTleSettings::Save(const InitialTleSettings& settings) {
  const std::string path = DataFolderFile(kInitialTleSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeInitialTleSettingsFile(settings));
}
