#pragma once
// The SOHO window's settings, settings_soho.dat in the data folder: int32 version 0x20003, then
// the 4176-byte record (data path, speeds, instances, tracks, stage, time-out).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::int32_t kSohoSettingsVersion = 0x20003;
inline constexpr std::size_t kSohoSettingsBytes = 4176;

struct SohoSettings {
  std::string dataPath;
  double minSpeed = 25.7;  // pixels per hour
  double maxSpeed = 100.0;
  std::int32_t instances = 4;
  std::int32_t maxTracks = 2;
  std::int32_t stage = 2;
  std::int32_t timeoutSeconds = 30;
};

std::vector<unsigned char> EncodeSohoSettings(const SohoSettings& settings);
// Nothing for another version or a short file; a stored time-out of 0 reads 30.
std::optional<SohoSettings> DecodeSohoSettings(std::span<const unsigned char> bytes);
SohoSettings LoadSohoSettings();
void SaveSohoSettings(const SohoSettings& settings);

// The first failed check's message, in the window's order; processors bound the instances.
std::optional<std::string> CheckSohoSettings(const SohoSettings& settings, int processors);
