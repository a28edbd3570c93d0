#pragma once
// The fast tracker's user settings, "settings_fast_tracker.dat" (optionally per observatory):
// int32 version 0x1ffff, then a 96-byte record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct AutoRunSettings;
struct ScriptRunParams;

constexpr std::int32_t kFastTrackerSettingsVersion = 0x1ffff;
constexpr std::size_t kFastTrackerSettingsBytes = 96;
inline constexpr const char* kFastTrackerSettingsFile = "settings_fast_tracker.dat";

struct FastTrackerSettings {
  std::uint8_t LimitSpeed = 0;
  std::uint8_t LimitPA = 0;
  double SpeedStart = 840.0;  // arcseconds per minute
  double SpeedStop = 960.0;
  double PAStart = 80.0;  // degrees; a stop below the start is a range across 0
  double PAStop = 100.0;
  std::int32_t Mode = 0;  // 0 Standard, 1 Maximum

  bool operator==(const FastTrackerSettings&) const = default;
};

std::vector<unsigned char> EncodeFastTrackerSettingsFile(const FastTrackerSettings& settings);
// Nothing for a short file or another version word.
std::optional<FastTrackerSettings> DecodeFastTrackerSettingsFile(
    std::span<const unsigned char> bytes);

// The defaults, then the file the observatory flag selects (the shared file when that copy is
// missing); false, with the defaults, when no file was taken.
bool LoadFastTrackerSettings(FastTrackerSettings& settings);
// which: 0 the shared file, 1 the observatory's copy.
bool SaveFastTrackerSettings(int which, const FastTrackerSettings& settings);
// The shared file and, when that was written, the observatory's copy.
bool SaveFastTrackerSettingsBoth(const FastTrackerSettings& settings);

// What an unattended run puts in the record before it is saved.
void FillFastTrackerFromScript(FastTrackerSettings& settings, const ScriptRunParams& script);
void FillFastTrackerFromAutoRun(FastTrackerSettings& settings, const AutoRunSettings& autoRun);
