#include "reports/obs_list_ades_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

std::string SettingsPath() {
  return DataFolderFile("/" + std::string(kObsListAdesSettingsFile));
}

}  // namespace

std::vector<unsigned char> EncodeObsListAdesSettings(const ObsListAdesSettings& s) {
  ByteWriter w;
  w.Int32(kObsListAdesSettingsVersion);
  w.Byte(s.keepOpenDuringResets ? 1 : 0);
  w.Byte(s.autoResetOnSubmit ? 1 : 0);
  w.Zeros(kObsListAdesSettingsBytes - 2);
  return w.Take();
}

ObsListAdesSettings DecodeObsListAdesSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kObsListAdesSettingsVersion || r.remaining() < kObsListAdesSettingsBytes)
    return {};
  ObsListAdesSettings s;
  s.keepOpenDuringResets = *r.Byte() != 0;
  s.autoResetOnSubmit = *r.Byte() != 0;
  return s;
}

ObsListAdesSettings LoadObsListAdesSettings() {
  const auto bytes = ReadFileHead(SettingsPath(), 4 + kObsListAdesSettingsBytes);
  return bytes ? DecodeObsListAdesSettings(*bytes) : ObsListAdesSettings{};
}

bool SaveObsListAdesSettings(const ObsListAdesSettings& settings) {
  return WriteFileAtomic(SettingsPath(), EncodeObsListAdesSettings(settings));
}
