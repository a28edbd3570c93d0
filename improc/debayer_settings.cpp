/*
 * Turns the debayer choices into a fixed-size versioned record and back, and loads and saves it as
 * a file. Encoder and decoder must keep the same field order, since the record carries no names.
 */
#include "improc/debayer_settings.h"

#include "foundation/binary_io.h"
#include "foundation/obs_data_path.h"

std::vector<unsigned char> EncodeDebayerSettingsFile(const DebayerSettings& s) {
  ByteWriter w;
  w.Int32(kDebayerSettingsVersion);
  for (std::int32_t v : {s.pattern, s.output, s.method}) w.Int32(v);
  // The 12 bytes are the three int32 fields; with the version word the file is 588 bytes long.
  w.Zeros(kDebayerSettingsBytes - 12);
  return w.Take();
}

std::optional<DebayerSettings> DecodeDebayerSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  // The version is already consumed here, so 584 bytes must remain, which is why the field reads
  // below need no check.
  if (!version || *version != kDebayerSettingsVersion || r.remaining() < kDebayerSettingsBytes)
    return std::nullopt;
  DebayerSettings s;
  for (std::int32_t* field : {&s.pattern, &s.output, &s.method}) *field = *r.Int32();
  return s;
}

bool LoadDebayerSettings(DebayerSettings& settings) {
  // Reset first, so that a failed load leaves defaults and not the caller's old values.
  settings = DebayerSettings{};
  const std::string path = ResolveObsDataPath(kDebayerSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kDebayerSettingsBytes);
  if (!bytes) return false;
  const auto decoded = DecodeDebayerSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveDebayerSettings(bool observatoryCopy, const DebayerSettings& settings) {
  const std::vector<unsigned char> bytes = EncodeDebayerSettingsFile(settings);
  const std::string common = GetObsDataPath(kDebayerSettingsFile, false);
  // A failure here also skips the observatory's copy.
  if (common.empty() || !WriteFileAtomic(common, bytes)) return false;
  if (!observatoryCopy) return true;
  const std::string own = GetObsDataPath(kDebayerSettingsFile, true);
  return !own.empty() && WriteFileAtomic(own, bytes);
}
