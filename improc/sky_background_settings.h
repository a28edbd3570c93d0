#pragma once
// How an aperture measurement takes its sky from the annulus, "\settings_sky_bkgnd.dat":
// int32 version 0x1ffff, then 16 bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kSkyBackgroundSettingsVersion = 0x1ffff;

struct SkyBackgroundSettings {
  bool excludeZeroSamples = true;
  // The darkest quadrant reads below the sky; it is for a bright neighbour in the ring.
  bool useQuadrants = false;
  std::int32_t quadrantChoice = 0;  // 0 the lowest average, 1 the second lowest
  bool removeOutliers = true;
  std::int32_t statistic = 0;  // 0 median, 1 mean

  bool operator==(const SkyBackgroundSettings&) const = default;
};

std::vector<unsigned char> EncodeSkyBackgroundSettingsFile(const SkyBackgroundSettings& settings);
std::optional<SkyBackgroundSettings> DecodeSkyBackgroundSettingsFile(
    std::span<const unsigned char> bytes);

// The defaults, then the file; true only for version 0x1ffff.
bool LoadSkyBackgroundSettings(SkyBackgroundSettings& settings);
// A file that cannot be created is skipped silently (false).
bool SaveSkyBackgroundSettings(const SkyBackgroundSettings& settings);
