#include "viewer/recorder_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

std::int32_t InRange(std::optional<std::int32_t> value, std::int32_t last, std::int32_t fallback) {
  return value && *value >= 0 && *value <= last ? *value : fallback;
}

}  // namespace

std::vector<unsigned char> EncodeRecorderSettingsFile(const RecorderSettings& s) {
  ByteWriter w;
  w.Int32(kRecorderSettingsVersion);
  w.Int32(s.hotKeyLetter);
  w.Int32(s.frameRateIndex);
  w.Int32(s.maxDurationIndex);
  w.Int32(s.captureSource);
  w.Bytes(s.reserved);
  return w.Take();
}

std::optional<RecorderSettings> DecodeRecorderSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kRecorderSettingsVersion || r.remaining() < kRecorderSettingsBytes)
    return std::nullopt;
  const RecorderSettings defaults;
  RecorderSettings s;
  s.hotKeyLetter = InRange(r.Int32(), 25, defaults.hotKeyLetter);
  s.frameRateIndex = InRange(r.Int32(), 29, defaults.frameRateIndex);
  s.maxDurationIndex = InRange(r.Int32(), 59, defaults.maxDurationIndex);
  s.captureSource = InRange(r.Int32(), kCaptureScreen, defaults.captureSource);
  r.Bytes(s.reserved);
  return s;
}

RecorderSettings LoadRecorderSettings() {
  const auto bytes = ReadFileHead(DataFolderFile(kRecorderSettingsFile),
                                  sizeof(std::int32_t) + kRecorderSettingsBytes);
  if (!bytes) return {};
  return DecodeRecorderSettingsFile(*bytes).value_or(RecorderSettings{});
}

bool SaveRecorderSettings(const RecorderSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kRecorderSettingsFile),
                         EncodeRecorderSettingsFile(settings));
}

std::optional<std::string> ReadScreenRecorderPath() {
  const auto bytes =
      ReadFileHead(DataFolderFile(kScreenRecorderConfFile), kScreenRecorderConfBytes);
  if (!bytes || bytes->size() < kScreenRecorderConfBytes) return std::nullopt;
  ByteReader r(*bytes);
  std::string path;
  if (!ReadTextField(r, kScreenRecorderConfBytes, path)) return std::nullopt;
  return path;
}

bool WriteScreenRecorderPath(const std::string& path) {
  ByteWriter w;
  WriteTextField(w, path, kScreenRecorderConfBytes);
  return WriteFileAtomic(DataFolderFile(kScreenRecorderConfFile), w.bytes());
}
