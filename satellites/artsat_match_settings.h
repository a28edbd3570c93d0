#pragma once
// The tolerances of matching tracks with artificial satellites and the TLE sources that take
// part: a 144-byte record after its version word in settings_artsat_match.dat. A tolerance of
// 0 removes that criterion.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::int32_t kArtSatMatchSettingsVersion = 0x2000d;
inline constexpr const char* kArtSatMatchSettingsFile = "/settings_artsat_match.dat";
inline constexpr std::size_t kArtSatMatchSettingsBytes = 144;

struct ArtSatMatchSettings {
  double spaceTrackMaxCrossTrack = 80.0;   // arcmin
  double spaceTrackMaxAlongTrack = 120.0;  // seconds
  double spaceTrackMaxSpeedRatio = 1.2;
  double spaceTrackMaxDeltaPa = 15.0;  // degrees
  double otherMaxCrossTrack = 80.0;
  double otherMaxAlongTrack = 300.0;
  double otherMaxSpeedRatio = 1.3;
  double otherMaxDeltaPa = 30.0;
  double manualMaxSpeedRatio = 2.0;  // tracks the user added
  double manualMaxDeltaPa = 45.0;
  std::uint8_t useSpaceTrack = 1;
  std::uint8_t useTlePropagator = 0;  // its entries marked "ArtSat Match"
  std::uint8_t useTavrel = 1;
  std::array<std::uint8_t, 61> reserved{};  // kept as read

  bool operator==(const ArtSatMatchSettings&) const = default;

  static void SetDefaults(ArtSatMatchSettings& settings);
  // The defaults, replaced by the file's record when the file begins with the version word;
  // false otherwise.
  static bool Load(ArtSatMatchSettings& settings);
  // Nothing is written when the file cannot be created.
  static void Save(const ArtSatMatchSettings& settings);
};

std::vector<unsigned char> EncodeArtSatMatchSettingsFile(const ArtSatMatchSettings& settings);
// False, with the defaults, for another version word or a short file.
bool DecodeArtSatMatchSettingsFile(std::span<const unsigned char> bytes,
                                   ArtSatMatchSettings& settings);
