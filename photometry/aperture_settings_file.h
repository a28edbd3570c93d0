#pragma once
// aperture_settings_conf.dat (data folder): int32 version, then the aperture record. Version
// 0x20001 holds the whole 152-byte record; the older 0x20000 (the first 88 bytes) and 0x1FFFF
// (radius, dead zone, annulus for both members) are still read.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/aperture_measurement.h"

inline constexpr const char* kApertureSettingsFile = "aperture_settings_conf.dat";
inline constexpr std::int32_t kApertureSettingsVersion = 0x20001;
inline constexpr std::int32_t kApertureSettingsVersion88 = 0x20000;
inline constexpr std::int32_t kApertureSettingsVersion24 = 0x1FFFF;
inline constexpr std::size_t kApertureSettingsBytes = 152;

std::vector<unsigned char> EncodeApertureSettingsFile(const ApertureSettings& settings);
// None for an unknown version word or a short body.
std::optional<ApertureSettings> DecodeApertureSettingsFile(std::span<const unsigned char> bytes);

// False, with settings untouched, when there is no readable file of a known version.
bool LoadApertureSettings(ApertureSettings& settings);
bool SaveApertureSettings(const ApertureSettings& settings);
