#include "improc/sky_background_settings.h"

std::vector<unsigned char> EncodeSkyBackgroundSettingsFile(const SkyBackgroundSettings&) {
  return {};
}
std::optional<SkyBackgroundSettings> DecodeSkyBackgroundSettingsFile(
    std::span<const unsigned char>) {
  return std::nullopt;
}
bool LoadSkyBackgroundSettings(SkyBackgroundSettings& s) {
  s = {};
  return false;
}
bool SaveSkyBackgroundSettings(const SkyBackgroundSettings&) {
  return false;
}
