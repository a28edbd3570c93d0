#pragma once
// The one option of the single-target observation window, kept in /obs_dlg.dat of the data
// folder: int32 0x1ffff, then the byte.

#include <cstdint>
#include <optional>

inline constexpr const char* kObservationsSettingsFile = "/obs_dlg.dat";

// "Automatically reset list after adding target"; nothing when the file is missing, short or
// of another version.
std::optional<std::uint8_t> LoadObservationsAutoReset();
bool SaveObservationsAutoReset(std::uint8_t autoReset);
