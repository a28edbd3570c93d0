#include "improc/line_fixer_settings.h"

std::vector<unsigned char> EncodeLineFixerSettingsFile(const LineFixerSettings&) {
  return {};
}
std::optional<LineFixerSettings> DecodeLineFixerSettingsFile(std::span<const unsigned char>) {
  return std::nullopt;
}
bool LoadLineFixerSettings(LineFixerSettings& s) {
  s = {};
  return false;
}
bool SaveLineFixerSettings(bool, const LineFixerSettings&) {
  return false;
}
