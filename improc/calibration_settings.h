#pragma once
// Every choice of the calibration run, "settings_calibration.dat" (optionally per observatory):
// int32 version 0x20003, then a 12400-byte record. Older layouts and the two oldest files are
// still read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::int32_t kCalibrationSettingsVersion = 0x20003;
constexpr std::size_t kCalibrationSettingsBytes = 12400;
constexpr std::size_t kCalibrationPathFieldBytes = 4096;
constexpr std::size_t kCalibrationPathMaxChars = kCalibrationPathFieldBytes - 1;
inline constexpr const char* kCalibrationSettingsFile = "settings_calibration.dat";

// Master modes: 0 skip, 1 apply the file, 2 auto-select from the folder (dark, flat).
struct CalibrationSettings {
  std::int32_t biasMode = 0;
  std::string biasPath;
  std::int32_t darkMode = 0;
  std::string darkPath;
  bool subtractBiasFromDark = false;
  bool scaleDark = false;
  std::int32_t flatMode = 0;
  std::string flatPath;
  bool calibrateFlat = false;
  bool pseudoFlat = false;
  bool normalise = false;
  bool fixHotPixels = false;
  bool applyScaling = false;
  double scalingFactor = 1.0;
  bool addPedestal = false;
  double pedestal = 0.0;
  bool fixRowsColumns = false;
  bool invertPixels = false;

  bool operator==(const CalibrationSettings&) const = default;
};

// Version word and record.
std::vector<unsigned char> EncodeCalibrationSettingsFile(const CalibrationSettings& settings);
// The record over the defaults for versions 0x1ffff, 0x20001 and 0x20003; nothing otherwise.
std::optional<CalibrationSettings> DecodeCalibrationSettingsFile(
    std::span<const unsigned char> bytes);

// The defaults, then the stored file (the observatory's copy when its flag is set and it
// exists); without any file the two oldest files are migrated. False for an unknown version.
bool LoadCalibrationSettings(CalibrationSettings& settings);
// The common file (flag false) or the active observatory's copy.
bool SaveCalibrationSettings(bool perObservatory, const CalibrationSettings& settings);
