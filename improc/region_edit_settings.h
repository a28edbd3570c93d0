#pragma once
// The settings of the two region-editing windows: "\settings_img_apply_bkgnd.dat" (version
// 0x1ffff, 16 bytes) and "\settings_img_sub_signal.dat" (version 0x20000, 24 bytes).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kApplyBackgroundVersion = 0x1ffff;
constexpr std::int32_t kSubtractSignalVersion = 0x20000;

// Which frames a region edit changes.
enum RegionScope : std::int32_t { kScopeCurrent = 0, kScopeSelected = 1, kScopeAll = 2 };

struct ApplyBackgroundSettings {
  double noiseFraction = 0.5;
  std::int32_t scope = kScopeCurrent;

  bool operator==(const ApplyBackgroundSettings&) const = default;
};

struct SubtractSignalSettings {
  double noiseFraction = 0.5;
  double coefficient = 0.25;
  std::int32_t scope = kScopeCurrent;

  bool operator==(const SubtractSignalSettings&) const = default;
};

std::vector<unsigned char> EncodeApplyBackgroundFile(const ApplyBackgroundSettings& settings);
std::optional<ApplyBackgroundSettings> DecodeApplyBackgroundFile(
    std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeSubtractSignalFile(const SubtractSignalSettings& settings);
std::optional<SubtractSignalSettings> DecodeSubtractSignalFile(
    std::span<const unsigned char> bytes);

// Each keeps settings as they are unless the file holds its version (then true).
bool LoadApplyBackgroundSettings(ApplyBackgroundSettings& settings);
bool SaveApplyBackgroundSettings(const ApplyBackgroundSettings& settings);
bool LoadSubtractSignalSettings(SubtractSignalSettings& settings);
bool SaveSubtractSignalSettings(const SubtractSignalSettings& settings);
