#include "satellites/propagator_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

#include <string>

namespace {

constexpr std::int32_t kVersion = 0x1ffff;

std::string SettingsPath() {
  return DataFolderFile("/settings_tle_propagator.dat");
}

}  // namespace

PropagatorSettings LoadPropagatorSettings() {
  PropagatorSettings settings;
  const auto bytes = ReadFileHead(SettingsPath(), 4 + kPropagatorSettingsBytes);
  if (!bytes || bytes->size() < 4 + kPropagatorSettingsBytes) return settings;
  ByteReader r(*bytes);
  if (r.Int32() != kVersion) return settings;
  settings.stepCode = *r.Int32();
  return settings;
}

bool SavePropagatorSettings(const PropagatorSettings& settings) {
  const std::string path = SettingsPath();
  if (path.empty()) return false;
  ByteWriter w;
  w.Int32(kVersion);
  w.Int32(settings.stepCode);
  w.Zeros(kPropagatorSettingsBytes - 4);
  return WriteFileAtomic(path, w.bytes());
}
