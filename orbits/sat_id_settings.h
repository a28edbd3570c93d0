#pragma once
// The sat_id settings: the executable and the three options it is run with, kept in
// "path_sat_id.dat" of the data folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr std::int32_t kSatIdSettingsVersion = 0x1ffff;
inline constexpr std::size_t kSatIdSettingsBytes = 4120;

struct SatIdSettings {
  double maxMotionMismatch = 0.01;       // arcminutes per second (-y)
  double maxRadius = 3.0;                // degrees (-r)
  std::int32_t maxMatchesPerObject = 3;  // (-q)
  std::string exePath;
};

std::string SatIdSettingsPath();
// Nothing for a short file or another version word.
std::optional<SatIdSettings> DecodeSatIdSettings(std::span<const unsigned char> bytes);
// False, settings untouched, when the file is missing or foreign.
bool LoadSatIdSettings(SatIdSettings& settings);
