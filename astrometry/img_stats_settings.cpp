#include "astrometry/img_stats_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {
constexpr std::size_t kRecordBytes = 12;
}  // namespace

std::vector<unsigned char> EncodeImgStatsSettingsFile(const ImgStatsSettings& s) {
  ByteWriter w;
  w.Int32(kImgStatsSettingsVersion);
  w.Int32(s.maxStars);
  w.Int32(s.selection);
  w.Int32(s.threadChoice);
  return w.Take();
}

std::optional<ImgStatsSettings> DecodeImgStatsSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kImgStatsSettingsVersion || r.remaining() < kRecordBytes)
    return std::nullopt;
  ImgStatsSettings s;
  s.maxStars = *r.Int32();
  s.selection = *r.Int32();
  s.threadChoice = *r.Int32();
  return s;
}

bool ReadImgStatsSettings(ImgStatsSettings& settings) {
  settings = ImgStatsSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kImgStatsSettingsFile), 4 + kRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeImgStatsSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool WriteImgStatsSettings(const ImgStatsSettings& settings) {
  const std::string path = DataFolderFile(kImgStatsSettingsFile);
  return !path.empty() && WriteFileAtomic(path, EncodeImgStatsSettingsFile(settings));
}
