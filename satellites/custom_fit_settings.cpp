#include "satellites/custom_fit_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

std::vector<unsigned char> EncodeCustomFitSettingsFile(const CustomFitSettings& s) {
  ByteWriter w;
  w.Int32(kCustomFitSettingsVersion);
  w.Byte(s.started);
  for (std::uint8_t flag : s.enabled) w.Byte(flag);
  w.Byte(0);
  for (int e = 0; e < kGridElementCount; ++e) {
    w.Double(s.reference[e]);
    w.Double(s.range[e]);
  }
  for (std::int32_t steps : s.steps) w.Int32(steps);
  return w.Take();
}

bool DecodeCustomFitSettingsFile(std::span<const unsigned char> bytes,
                                 CustomFitSettings& settings) {
  settings = CustomFitSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kCustomFitSettingsVersion || r.remaining() < kCustomFitSettingsBytes)
    return false;
  CustomFitSettings s;
  s.started = *r.Byte();
  for (std::uint8_t& flag : s.enabled) flag = *r.Byte();
  r.Byte();
  for (int e = 0; e < kGridElementCount; ++e) {
    s.reference[e] = *r.Double();
    s.range[e] = *r.Double();
  }
  for (std::int32_t& steps : s.steps) steps = *r.Int32();
  settings = s;
  return true;
}

bool CustomFitSettings::Load(CustomFitSettings& settings) {
  settings = CustomFitSettings{};
  const std::string path = DataFolderFile(kCustomFitSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kCustomFitSettingsBytes);
  return bytes && DecodeCustomFitSettingsFile(*bytes, settings);
}

void CustomFitSettings::Save(const CustomFitSettings& settings) {
  const std::string path = DataFolderFile(kCustomFitSettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeCustomFitSettingsFile(settings));
}
