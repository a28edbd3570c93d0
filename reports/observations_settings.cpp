/*
 * Loads and saves a single option byte behind a version number, giving no value for a file it
 * can't accept, so the caller picks the default.
 */
#include "reports/observations_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kVersion = 0x1ffff;
constexpr std::size_t kFileBytes = 5;

}  // namespace

std::optional<std::uint8_t> LoadObservationsAutoReset() {
  const auto bytes = ReadFileHead(DataFolderFile(kObservationsSettingsFile), kFileBytes);
  if (!bytes) return std::nullopt;
  ByteReader r(*bytes);
  // The version is checked before the option byte is read.
  if (r.Int32() != kVersion) return std::nullopt;
  return r.Byte();
}

bool SaveObservationsAutoReset(std::uint8_t autoReset) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Byte(autoReset);
  return WriteFileAtomic(DataFolderFile(kObservationsSettingsFile), w.bytes());
}
