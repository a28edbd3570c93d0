#pragma once
// The inputs the two find-track dialogs remember: settings_find_track_xy.dat (72-byte record)
// and settings_find_track_radec.dat (136-byte record), each after the version word 0x1ffff.

#include <cstdint>
#include <span>
#include <vector>

namespace review {

inline constexpr std::int32_t kFindTrackSettingsVersion = 0x1ffff;
inline constexpr const char* kFindTrackXYSettingsFile = "/settings_find_track_xy.dat";
inline constexpr const char* kFindTrackRaDecSettingsFile = "/settings_find_track_radec.dat";
inline constexpr std::size_t kFindTrackXYSettingsBytes = 72;
inline constexpr std::size_t kFindTrackRaDecSettingsBytes = 136;

struct FindTrackXYSettings {
  std::int32_t image = 1;  // 1-based
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const FindTrackXYSettings&) const = default;
};

struct FindTrackRaDecSettings {
  std::int32_t image = 1;  // 1-based
  double ra = 0.0;         // degrees
  double dec = 0.0;
  double raHours = 0.0, raMinutes = 0.0, raSeconds = 0.0;
  double decDegrees = 0.0, decMinutes = 0.0, decSeconds = 0.0;  // degrees without sign
  std::uint8_t decNegative = 0;

  bool operator==(const FindTrackRaDecSettings&) const = default;
};

std::vector<unsigned char> EncodeFindTrackXYSettingsFile(const FindTrackXYSettings& s);
std::vector<unsigned char> EncodeFindTrackRaDecSettingsFile(const FindTrackRaDecSettings& s);
// False, with the defaults, for another version word or a short file.
bool DecodeFindTrackXYSettingsFile(std::span<const unsigned char> bytes, FindTrackXYSettings& s);
bool DecodeFindTrackRaDecSettingsFile(std::span<const unsigned char> bytes,
                                      FindTrackRaDecSettings& s);

// False, with the defaults, when the file is missing, short or of another version.
bool LoadFindTrackXYSettings(FindTrackXYSettings& settings);
bool LoadFindTrackRaDecSettings(FindTrackRaDecSettings& settings);
// A file that cannot be written is skipped.
void SaveFindTrackXYSettings(const FindTrackXYSettings& settings);
void SaveFindTrackRaDecSettings(const FindTrackRaDecSettings& settings);

}  // namespace review
