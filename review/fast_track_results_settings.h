#pragma once
// The Fast Tracker Results window's settings: a 64-byte record after its version word in
// settings_fast_tracker_results.dat.

#include <cstdint>
#include <span>
#include <vector>

namespace review {

inline constexpr std::int32_t kFastTrackResultsSettingsVersion = 0x20005;
inline constexpr const char* kFastTrackResultsSettingsFile = "/settings_fast_tracker_results.dat";
inline constexpr std::size_t kFastTrackResultsSettingsBytes = 64;

// Reserved bytes are written as zeros.
struct FastTrackResultsSettings {
  std::uint8_t doubleClickToAnimate = 1;  // a selection shows the first hit only
  std::uint8_t enableAnimation = 1;
  std::uint8_t animateAllHits = 0;  // else the first two hits alternate
  std::uint8_t followObject = 1;
  std::int32_t intervalMs = 500;
  std::uint8_t colorizeConfidence = 0;

  bool operator==(const FastTrackResultsSettings&) const = default;
};

std::vector<unsigned char> EncodeFastTrackResultsSettingsFile(const FastTrackResultsSettings& s);
// False, with the defaults, for another version word or a short file.
bool DecodeFastTrackResultsSettingsFile(std::span<const unsigned char> bytes,
                                        FastTrackResultsSettings& settings);

// False, with the defaults, when the file is missing, short or of another version.
bool LoadFastTrackerResultsSettings(FastTrackResultsSettings& settings);
// Nothing happens when the file cannot be written.
void SaveFastTrackerResultsSettings(const FastTrackResultsSettings& settings);

}  // namespace review
