#pragma once
// The variable-star sources (settings_variable_stars2.dat) and the Known Variable Stars window's
// own settings (settings_variable_stars.dat): an int32 version word, then the record.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::int32_t kVariableStarSourceVersion = 0x1ffff;
inline constexpr std::size_t kVariableStarSourceBytes = 4112;
inline constexpr std::int32_t kVariableStarWindowVersion = 0x20000;
inline constexpr std::size_t kVariableStarWindowBytes = 64;

struct VariableStarSourceSettings {
  std::string gaiaPath;  // at most 4095 characters
  double maxMagnitude = 18.0;
  std::uint8_t vsxEnabled = 1;
  std::uint8_t gaiaEnabled = 0;
  std::uint8_t limitByMagnitude = 0;
};

struct VariableStarWindowSettings {
  std::uint8_t showInViewer = 1;
  std::int32_t serverIndex = 0;  // 0 to 8: the VizieR server of the star-catalog list
};

std::vector<unsigned char> EncodeVariableStarSourceSettings(const VariableStarSourceSettings& s);
std::optional<VariableStarSourceSettings> DecodeVariableStarSourceSettings(
    std::span<const unsigned char> bytes);
// The defaults unless the file holds version 0x1ffff and the whole record.
VariableStarSourceSettings LoadVariableStarSourceSettings();
bool SaveVariableStarSourceSettings(const VariableStarSourceSettings& s);

VariableStarWindowSettings LoadVariableStarWindowSettings();
bool SaveVariableStarWindowSettings(const VariableStarWindowSettings& s);

// The VizieR server of an index (the star-catalog's list of nine); empty outside 0..8.
std::string VariableStarServerAddress(std::int32_t index);
std::string VariableStarServerName(std::int32_t index);
