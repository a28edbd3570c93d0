#pragma once
// The cross match's settings, "settings_cross_match.dat" of the data folder: int32 version
// 0x1ffff, then a 16480-byte record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::int32_t kCrossMatchSettingsVersion = 0x1ffff;
constexpr std::size_t kCrossMatchSettingsBytes = 16480;
inline constexpr const char* kCrossMatchSettingsFile = "/settings_cross_match.dat";

struct CrossMatchSettings {
  std::string firstRoot;
  std::string secondRoot;
  bool followUpMode6 = false;  // the job flag: mode 6 instead of 5
  double matchRadius = 5.0;    // pixels
  double storedValue1 = 1.5;   // kept in the file, not read by the match
  double storedValue2 = 3.0;
  double timeTolerance = 5.0;  // seconds

  bool operator==(const CrossMatchSettings&) const = default;
};

std::vector<unsigned char> EncodeCrossMatchSettingsFile(const CrossMatchSettings& settings);
// Nothing for a short file or another version word.
std::optional<CrossMatchSettings> DecodeCrossMatchSettingsFile(
    std::span<const unsigned char> bytes);
// The stored record, or nothing when the file is missing or foreign.
std::optional<CrossMatchSettings> LoadCrossMatchSettings();
bool SaveCrossMatchSettings(const CrossMatchSettings& settings);
