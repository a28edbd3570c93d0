#include "improc/drizzle_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kRecordBytes = 80;
constexpr std::size_t kReservedBytes = 56;

}  // namespace

std::vector<unsigned char> EncodeDrizzleSettingsFile(const DrizzleSettings& s) {
  ByteWriter w;
  w.Int32(kDrizzleSettingsVersion);
  w.Double(s.dropFactor);
  for (std::int32_t value : {s.reference, s.method, s.mode, s.scale}) w.Int32(value);
  w.Zeros(kReservedBytes);
  return w.Take();
}

std::optional<DrizzleSettings> DecodeDrizzleSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kDrizzleSettingsVersion || r.remaining() < kRecordBytes) return std::nullopt;
  DrizzleSettings s;
  s.dropFactor = *r.Double();
  for (std::int32_t* value : {&s.reference, &s.method, &s.mode, &s.scale}) *value = *r.Int32();
  return s;
}

bool LoadDrizzleSettings(DrizzleSettings& settings) {
  settings = DrizzleSettings{};
  const std::string path = DataFolderFile(kDrizzleSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeDrizzleSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveDrizzleSettings(const DrizzleSettings& settings) {
  const std::string path = DataFolderFile(kDrizzleSettingsFile);
  return !path.empty() && WriteFileAtomic(path, EncodeDrizzleSettingsFile(settings));
}
