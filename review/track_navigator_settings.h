#pragma once
// The track navigator's own settings: a 64-byte little-endian record after its version word in
// settings_trk_nav.dat. The CSV writer and the alt-az filter read the file afresh each time.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace review {

inline constexpr std::int32_t kTrackNavigatorSettingsVersion = 0x1FFFF;
inline constexpr const char* kTrackNavigatorSettingsFile = "/settings_trk_nav.dat";
inline constexpr std::size_t kTrackNavigatorSettingsBytes = 64;
// The smallest alt-az threshold the settings window accepts, in standard deviations.
inline constexpr double kMinAltAzThreshold = 0.01;
inline constexpr double kDefaultAltAzThreshold = 2.0;

// Reserved bytes are kept as read and written back.
struct TrackNavigatorSettings {
  std::uint8_t highlight = 1;  // colour the Confidence column by class
  std::array<std::uint8_t, 7> reserved1{};
  double altAzThreshold = kDefaultAltAzThreshold;  // standard deviations
  std::array<std::uint8_t, 24> reserved2{};
  std::uint8_t plainPaSort = 0;  // 0: calcPA sorts by distance from 0 degrees
  std::uint8_t csvSnrFlux = 0;
  std::uint8_t csvFinalPosition = 0;
  std::uint8_t csvApplyToAutoRun = 0;
  std::array<std::uint8_t, 20> reserved3{};

  bool operator==(const TrackNavigatorSettings&) const = default;
};

std::vector<unsigned char> EncodeTrackNavigatorSettingsFile(const TrackNavigatorSettings& settings);
// False, with the defaults, for another version word or a short file. A stored threshold of
// exactly 0 reads as the default.
bool DecodeTrackNavigatorSettingsFile(std::span<const unsigned char> bytes,
                                      TrackNavigatorSettings& settings);

// False, with the defaults, when the file is missing, short or of another version.
bool LoadTrackNavigatorSettings(TrackNavigatorSettings& settings);
// Nothing happens when the file cannot be written.
void SaveTrackNavigatorSettings(const TrackNavigatorSettings& settings);

}  // namespace review
