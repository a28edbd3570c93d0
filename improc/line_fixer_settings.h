#pragma once
// The line fixer's settings, "settings_line_fixer.dat" (optionally per observatory): int32
// version 0x20001, then an 80-byte record.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kLineFixerSettingsVersion = 0x20001;
inline constexpr const char* kLineFixerSettingsFile = "settings_line_fixer.dat";

struct LineFixerSettings {
  bool fixHorizontal = false;  // rows
  bool fixVertical = true;     // columns
  bool compareMax = true;
  bool compareMin = true;
  bool firstOrder = true;  // else the second order statistic
  std::int32_t passes = 1;
  std::int32_t windowSize = 50;  // run length that marks a line
  std::int32_t aduOffset = 10;

  bool operator==(const LineFixerSettings&) const = default;
};

std::vector<unsigned char> EncodeLineFixerSettingsFile(const LineFixerSettings& settings);
std::optional<LineFixerSettings> DecodeLineFixerSettingsFile(std::span<const unsigned char> bytes);

// The defaults, then the file; true only for version 0x20001.
bool LoadLineFixerSettings(LineFixerSettings& settings);
bool SaveLineFixerSettings(bool perObservatory, const LineFixerSettings& settings);
