#pragma once
// The drizzle run's settings, "/settings_drizzle.dat" in the data folder: int32 version
// 0x20003, then an 80-byte record.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kDrizzleSettingsVersion = 0x20003;
inline constexpr const char* kDrizzleSettingsFile = "/settings_drizzle.dat";

struct DrizzleSettings {
  double dropFactor = 1.0;
  std::int32_t reference = 0;  // 0 Auto, 1 First, 2 Middle, 3 Last
  std::int32_t method = 0;     // 0 Average, 1 Median
  std::int32_t mode = 0;       // 0 Group by Filter, 1 Combine All
  std::int32_t scale = 1;      // 1 or 2

  bool operator==(const DrizzleSettings&) const = default;
};

std::vector<unsigned char> EncodeDrizzleSettingsFile(const DrizzleSettings& settings);
std::optional<DrizzleSettings> DecodeDrizzleSettingsFile(std::span<const unsigned char> bytes);

// The defaults, then the file; true only for version 0x20003.
bool LoadDrizzleSettings(DrizzleSettings& settings);
bool SaveDrizzleSettings(const DrizzleSettings& settings);
