#include "tracker/cross_match_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kFolderBytes = 4096;
constexpr std::size_t kFlagPadding = 7;
constexpr std::size_t kReservedBytes = 8248;

}  // namespace

std::vector<unsigned char> EncodeCrossMatchSettingsFile(const CrossMatchSettings& s) {
  ByteWriter w;
  w.Int32(kCrossMatchSettingsVersion);
  WriteTextField(w, s.firstRoot, kFolderBytes);
  WriteTextField(w, s.secondRoot, kFolderBytes);
  w.Byte(s.followUpMode6 ? 1 : 0);
  w.Zeros(kFlagPadding);
  for (double v : {s.matchRadius, s.storedValue1, s.storedValue2, s.timeTolerance}) w.Double(v);
  w.Zeros(kReservedBytes);
  return w.Take();
}

std::optional<CrossMatchSettings> DecodeCrossMatchSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kCrossMatchSettingsVersion || r.remaining() < kCrossMatchSettingsBytes)
    return std::nullopt;
  CrossMatchSettings s;
  ReadTextField(r, kFolderBytes, s.firstRoot);
  ReadTextField(r, kFolderBytes, s.secondRoot);
  s.followUpMode6 = *r.Byte() != 0;
  r.Skip(kFlagPadding);
  for (double* v : {&s.matchRadius, &s.storedValue1, &s.storedValue2, &s.timeTolerance})
    *v = *r.Double();
  return s;
}

std::optional<CrossMatchSettings> LoadCrossMatchSettings() {
  const std::string path = DataFolderFile(kCrossMatchSettingsFile);
  if (path.empty()) return std::nullopt;
  const auto bytes = ReadFileHead(path, 4 + kCrossMatchSettingsBytes);
  if (!bytes) return std::nullopt;
  return DecodeCrossMatchSettingsFile(*bytes);
}

bool SaveCrossMatchSettings(const CrossMatchSettings& settings) {
  const std::string path = DataFolderFile(kCrossMatchSettingsFile);
  return !path.empty() && WriteFileAtomic(path, EncodeCrossMatchSettingsFile(settings));
}
