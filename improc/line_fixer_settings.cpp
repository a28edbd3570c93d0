#include "improc/line_fixer_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kRecordBytes = 80;

}  // namespace

std::vector<unsigned char> EncodeLineFixerSettingsFile(const LineFixerSettings& s) {
  ByteWriter w;
  w.Int32(kLineFixerSettingsVersion);
  for (bool flag : {s.fixHorizontal, s.fixVertical, s.compareMax, s.compareMin, s.firstOrder})
    w.Byte(flag);
  w.Zeros(3);
  w.Int32(s.passes);
  w.Int32(s.windowSize);
  w.Int32(s.aduOffset);
  w.Zeros(60);
  return w.Take();
}

std::optional<LineFixerSettings> DecodeLineFixerSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kLineFixerSettingsVersion || r.remaining() < kRecordBytes) return std::nullopt;
  LineFixerSettings s;
  for (bool* flag : {&s.fixHorizontal, &s.fixVertical, &s.compareMax, &s.compareMin, &s.firstOrder})
    *flag = *r.Byte() != 0;
  r.Skip(3);
  s.passes = *r.Int32();
  s.windowSize = *r.Int32();
  s.aduOffset = *r.Int32();
  return s;
}

bool LoadLineFixerSettings(LineFixerSettings& settings) {
  settings = LineFixerSettings{};
  const std::string path = ResolveObsDataPath(kLineFixerSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeLineFixerSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveLineFixerSettings(bool perObservatory, const LineFixerSettings& settings) {
  const std::string path = GetObsDataPath(kLineFixerSettingsFile, perObservatory);
  return !path.empty() && WriteFileAtomic(path, EncodeLineFixerSettingsFile(settings));
}
