#pragma once
// The pseudo flat of the calibration run, "\conf_pseudo_flat.dat" (never per observatory):
// int32 version 0x1ffff, then 20 bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kPseudoFlatSettingsVersion = 0x1ffff;

struct PseudoFlatSettings {
  bool keepBackgroundLevel = true;  // else newBackgroundLevel
  std::int32_t newBackgroundLevel = 5000;
  std::int32_t orderStatistic = 33;  // percent
  std::int32_t windowWidth = 41;
  std::int32_t passes = 3;

  bool operator==(const PseudoFlatSettings&) const = default;
};

std::vector<unsigned char> EncodePseudoFlatSettingsFile(const PseudoFlatSettings& settings);
std::optional<PseudoFlatSettings> DecodePseudoFlatSettingsFile(
    std::span<const unsigned char> bytes);

// The caller fills the defaults; true only for version 0x1ffff (else the record stays).
bool LoadPseudoFlatSettings(PseudoFlatSettings& settings);
bool SavePseudoFlatSettings(const PseudoFlatSettings& settings);
