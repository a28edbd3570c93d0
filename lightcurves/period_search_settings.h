#pragma once
// The period search window's settings file "\period_search_settings.dat" (version 0x20001, 57
// bytes; version 0x20000 ends after the thread count) and the periodogram's scale file
// "\periodogram_conf.dat".

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::int32_t kPeriodSearchSettingsVersion = 0x20001;
inline constexpr std::int32_t kPeriodSearchSettingsVersionOld = 0x20000;
inline constexpr std::int32_t kPeriodogramConfVersion = 0x1ffff;

struct PeriodSearchSettings {
  double start = 0.5;
  double stop = 12.0;
  std::int32_t steps = 8000;
  std::int32_t order = 4;
  std::int32_t timeUnit = 2;
  std::int32_t modelKind = 0;
  std::int32_t threads = 1;
  std::uint8_t amplitudeThresholding = 0;
  double minAmplitude = 0.05;
  double maxAmplitude = 3.0;
  bool operator==(const PeriodSearchSettings&) const = default;
};

std::vector<unsigned char> EncodePeriodSearchSettings(const PeriodSearchSettings& s);
// Either version; none for another version or a short file.
std::optional<PeriodSearchSettings> DecodePeriodSearchSettings(std::span<const unsigned char> b);
// The defaults when the file is missing or of another version; threads lowered to processors.
PeriodSearchSettings LoadPeriodSearchSettings(int processors);
void SavePeriodSearchSettings(const PeriodSearchSettings& s);

// The logarithmic flag; fallback when the file is missing or of another version.
bool LoadPeriodogramLogarithmic(bool fallback);
void SavePeriodogramLogarithmic(bool logarithmic);
