#pragma once
// The colour calibration window's record, kept in the preset files
// "/settings_color_calibration1.dat" and "...2.dat": int32 version 0x1ffff, then 144 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kColorCalibrationVersion = 0x1ffff;
constexpr std::size_t kColorCalibrationRecordBytes = 144;

struct ColorCalibrationSettings {
  bool topEndOn = true;
  bool multiplyOn = true;
  bool addOn = true;
  std::array<double, 3> multiply = {1.0, 1.0, 1.0};  // R, G, B: 0 to 2
  std::array<double, 3> add = {};                    // R, G, B: 0 to 1
  std::array<double, 3> topEnd = {};                 // weights R, G, B: 0 to 1
  double topEndThreshold = 0.0;                      // T: 0 to 1

  bool operator==(const ColorCalibrationSettings&) const = default;
};

std::vector<unsigned char> EncodeColorCalibrationFile(const ColorCalibrationSettings& settings);
std::optional<ColorCalibrationSettings> DecodeColorCalibrationFile(
    std::span<const unsigned char> bytes);

// The defaults, then preset 1 or 2; false (defaults kept) for a missing file or another version.
bool LoadColorCalibrationPreset(ColorCalibrationSettings& settings, int preset);
// A file that cannot be written is skipped silently (false).
bool SaveColorCalibrationPreset(const ColorCalibrationSettings& settings, int preset);
