#pragma once
// The sat_id settings: the executable and the three options it is run with, kept in
// "path_sat_id.dat" of the data folder.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
// The 4120 bytes of the file; a path longer than 4095 bytes is cut.
std::vector<unsigned char> EncodeSatIdSettings(const SatIdSettings& settings);
// False, settings untouched, when the file is missing or foreign.
bool LoadSatIdSettings(SatIdSettings& settings);
// False, the old file kept, when it cannot be written.
bool SaveSatIdSettings(const SatIdSettings& settings);

// The six addresses the settings window shows under "Additional Resources": sat_id's information
// and history pages, a TLE repository, the all-TLE archive, its mirror and further TLE files.
// They lie under the web site of service_hosts.txt.
std::array<std::string, 6> SatIdResourceLinks();
