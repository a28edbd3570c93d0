#pragma once
// settings_obs_list_ades.dat (data folder): int32 version 0x1ffff, then the 56-byte settings of
// the observation list window; byte 0 keeps the window open during resets, byte 1 resets the
// list after a successful submission, the other bytes are zero.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr const char* kObsListAdesSettingsFile = "settings_obs_list_ades.dat";
inline constexpr std::int32_t kObsListAdesSettingsVersion = 0x1ffff;
inline constexpr std::size_t kObsListAdesSettingsBytes = 56;

struct ObsListAdesSettings {
  bool keepOpenDuringResets = false;
  bool autoResetOnSubmit = false;

  bool operator==(const ObsListAdesSettings&) const = default;
};

std::vector<unsigned char> EncodeObsListAdesSettings(const ObsListAdesSettings& settings);
// All off for anything but the version word followed by a whole record.
ObsListAdesSettings DecodeObsListAdesSettings(std::span<const unsigned char> bytes);

ObsListAdesSettings LoadObsListAdesSettings();
bool SaveObsListAdesSettings(const ObsListAdesSettings& settings);
