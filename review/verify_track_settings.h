#pragma once
// The Verify Track window's settings: a 72-byte record after its version word in
// verify_track_conf.dat. The measurement of selected tracks reads them too.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace review {

inline constexpr std::int32_t kVerifyTrackSettingsVersion = 0x20009;
inline constexpr const char* kVerifyTrackSettingsFile = "/verify_track_conf.dat";
inline constexpr std::size_t kVerifyTrackSettingsBytes = 72;

// Substack photometry.
inline constexpr std::int32_t kPhotometryHighestAccuracy = 0;  // against each part's own median
inline constexpr std::int32_t kPhotometryFast = 1;             // against the set's median stack

// Padding and reserved bytes are kept as read and written back.
struct VerifyTrackSettings {
  std::uint8_t advancedMode = 0;
  std::array<std::uint8_t, 3> padding{};
  std::int32_t substackPhotometry = kPhotometryFast;
  std::int32_t stacks = 3;
  std::int32_t observations = 3;
  std::array<std::uint8_t, 56> reserved{};

  bool operator==(const VerifyTrackSettings&) const = default;
};

std::vector<unsigned char> EncodeVerifyTrackSettingsFile(const VerifyTrackSettings& settings);
// False, with the defaults, for another version word or a short file.
bool DecodeVerifyTrackSettingsFile(std::span<const unsigned char> bytes,
                                   VerifyTrackSettings& settings);

// False, with the defaults, when the file is missing, short or of another version.
bool LoadVerifyTrackSettings(VerifyTrackSettings& settings);
// Nothing happens when the file cannot be written.
void SaveVerifyTrackSettings(const VerifyTrackSettings& settings);

}  // namespace review
