#include "improc/pseudo_flat_settings.h"

std::vector<unsigned char> EncodePseudoFlatSettingsFile(const PseudoFlatSettings&) {
  return {};
}
std::optional<PseudoFlatSettings> DecodePseudoFlatSettingsFile(std::span<const unsigned char>) {
  return std::nullopt;
}
bool LoadPseudoFlatSettings(PseudoFlatSettings&) {
  return false;
}
bool SavePseudoFlatSettings(const PseudoFlatSettings&) {
  return false;
}
