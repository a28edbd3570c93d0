#include "foundation/appearance_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/settings_appearance.dat";
constexpr std::uint32_t kUnknownSchemeColor = 0xFF00FF;

}  // namespace

std::optional<AppearanceSettings> DecodeAppearanceFile(std::span<const unsigned char> bytes) {
  ByteReader reader(bytes);
  std::optional<std::int32_t> version = reader.Int32();
  AppearanceSettings settings;
  if (version == kAppearanceVersionSchemeOnly) {
    auto scheme = reader.Int32();
    if (!scheme) return std::nullopt;
    settings.colorScheme = *scheme;
    return settings;
  }
  if (version != kAppearanceVersion || reader.remaining() < kAppearanceRecordSize) {
    return std::nullopt;
  }
  settings.colorScheme = *reader.Int32();
  settings.textBoxFontSize = *reader.Int32();
  settings.listFontHeight = *reader.Int32();
  return settings;
}

std::vector<unsigned char> EncodeAppearanceFile(const AppearanceSettings& settings) {
  ByteWriter writer;
  writer.Int32(kAppearanceVersion);
  writer.Int32(settings.colorScheme);
  writer.Int32(settings.textBoxFontSize);
  writer.Int32(settings.listFontHeight);
  writer.Zeros(kAppearanceRecordSize - 12);
  return writer.Take();
}

AppearanceSettings LoadAppearanceSettings() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kAppearanceRecordSize);
  if (!bytes) return {};
  return DecodeAppearanceFile(*bytes).value_or(AppearanceSettings{});
}

bool SaveAppearanceSettings(const AppearanceSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeAppearanceFile(settings));
}

std::uint32_t SchemeBackgroundColor(int scheme) {
  static constexpr std::uint32_t kColors[] = {0xFFFFFF, 0x000000, 0x553929, 0xA00000, 0x0000A0};
  return scheme >= 0 && scheme < 5 ? kColors[scheme] : kUnknownSchemeColor;
}

std::uint32_t SchemeTextColor(int scheme) {
  if (scheme == 0) return 0x000000;
  return scheme > 0 && scheme < 5 ? 0xFFFFFF : kUnknownSchemeColor;
}
