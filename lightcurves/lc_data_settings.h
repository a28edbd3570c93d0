#pragma once
// The lightcurve's data settings: outlier exclusion and the combining of neighbouring samples,
// kept in lc_data_settings.dat.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kLcDataSettingsFile = "/lc_data_settings.dat";
inline constexpr std::int32_t kLcDataSettingsVersion = 0x1ffff;

struct LcDataSettings {
  std::uint8_t excludeOutliers = 1;
  std::uint8_t combineSamples = 0;
  double outlierFactor = 3.0;  // of the inner 50 % range
  std::int32_t samplesToCombine = 3;
  double maxDeltaMinutes = 8.0;
  bool operator==(const LcDataSettings&) const = default;
};

// False, settings untouched, when the file is missing or of another version.
bool LoadLcDataSettings(LcDataSettings& settings);
bool SaveLcDataSettings(const LcDataSettings& settings);
// The first refusal of OK, empty when the settings may be kept.
std::string CheckLcDataSettings(const LcDataSettings& settings);
