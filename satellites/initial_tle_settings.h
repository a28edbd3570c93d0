#pragma once
// The slant-range limits and step of the initial-TLE search: an 80-byte record after its version
// word in settings_initial_tle.dat.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::int32_t kInitialTleSettingsVersion = 0x20003;
inline constexpr const char* kInitialTleSettingsFile = "/settings_initial_tle.dat";
inline constexpr std::size_t kInitialTleSettingsBytes = 80;

struct InitialTleSettings {
  double minRange = 1.002;  // earth radii
  double maxRange = 9.0;
  double step = 0.01;
  std::array<std::uint8_t, 56> reserved{};

  bool operator==(const InitialTleSettings&) const = default;

  // The defaults, replaced by the file's record when it has this version; false otherwise.
  static bool Load(InitialTleSettings& settings);
  static void Save(const InitialTleSettings& settings);
};

std::vector<unsigned char> EncodeInitialTleSettingsFile(const InitialTleSettings& settings);
// False, with the defaults, for another version word or a short file.
bool DecodeInitialTleSettingsFile(std::span<const unsigned char> bytes,
                                  InitialTleSettings& settings);
