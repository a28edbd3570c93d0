#include "viewer/overlay_settings.h"

#include <algorithm>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {
constexpr std::size_t kTagBytes = 4;
}  // namespace

void UpgradeObjectInfoFlags(OverlaySettings& s) {
  if (s.objectInfoFlags & kObjectInfoCurrentLayout) return;
  s.objectInfoFlags =
      (s.objectInfoFlags & ~kObjectInfoShowBox) | kObjectInfoCurrentLayout | kObjectInfoLines;
}

std::vector<unsigned char> EncodeOverlaySettingsFile(const OverlaySettings& settings) {
  ByteWriter w;
  w.Int32(kOverlaySettingsTag);
  w.Bytes({reinterpret_cast<const unsigned char*>(&settings), sizeof settings});
  return w.Take();
}

bool DecodeOverlaySettingsFile(std::span<const unsigned char> bytes, OverlaySettings& settings) {
  settings = OverlaySettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> tag = r.Int32();
  if (!tag || *tag != kOverlaySettingsTag) return false;
  const std::size_t n = std::min(r.remaining(), sizeof settings);
  std::memcpy(&settings, bytes.data() + kTagBytes, n);
  UpgradeObjectInfoFlags(settings);
  return true;
}

bool ReadOverlaySettings(OverlaySettings& settings) {
  settings = OverlaySettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kOverlaySettingsFile), kTagBytes + sizeof(OverlaySettings));
  return bytes && DecodeOverlaySettingsFile(*bytes, settings);
}

void WriteOverlaySettings(const OverlaySettings& settings) {
  const std::string path = DataFolderFile(kOverlaySettingsFile);
  if (!path.empty()) WriteFileAtomic(path, EncodeOverlaySettingsFile(settings));
}

int MagnifierFactor(const OverlaySettings& settings) {
  const std::int32_t m = settings.magnifier;
  return m >= 0 && m < kMagnifierNone ? 2 << m : 0;
}

OverlayFont GetOverlayFont(const OverlaySettings& settings, int pixelsPerInchY) {
  OverlayFont font;
  font.face = settings.fontFace == 1   ? "Courier New"
              : settings.fontFace == 2 ? "Comic Sans MS"
                                       : "Consolas";
  const int points = settings.fontSize == 1 ? 11 : settings.fontSize == 2 ? 12 : 10;
  font.height = -((points * pixelsPerInchY + 36) / 72);
  return font;
}
