#include "improc/resize_settings.h"

int ResizeFactorFromIndex(std::int32_t i) {
  return i >= 0 && i <= 3 ? i + 1 : 1;
}
std::vector<unsigned char> EncodeResizeSettingsFile(const ResizeSettings&) {
  return {};
}
std::optional<ResizeSettings> DecodeResizeSettingsFile(std::span<const unsigned char>) {
  return std::nullopt;
}
bool LoadResizeSettings(ResizeSettings& s, const CConfig*) {
  s = {};
  return false;
}
void ApplyResizeOverrides(ResizeSettings&, const CConfig&) {}
bool SaveResizeSettings(bool, const ResizeSettings&) {
  return false;
}
