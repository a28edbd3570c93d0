#pragma once
// The observation text form's settings, kept in settings_existing_obs.dat of the data folder:
// version word 0x1ffff, then a 576-byte record whose first byte is the auto-truncate flag.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::int32_t kTextFormSettingsVersion = 0x1ffff;
inline constexpr std::size_t kTextFormSettingsBytes = 576;
inline constexpr const char* kTextFormSettingsFile = "settings_existing_obs.dat";

struct TextFormSettings {
  bool autoTruncate = true;
  bool operator==(const TextFormSettings&) const = default;
};

// The version word and the record, the reserved bytes zero.
std::vector<unsigned char> EncodeTextFormSettings(const TextFormSettings& settings);
// Nothing for another version word or a short record.
std::optional<TextFormSettings> DecodeTextFormSettings(std::span<const unsigned char> bytes);
// The defaults when the file is missing or not of this version.
TextFormSettings LoadTextFormSettings();
bool SaveTextFormSettings(const TextFormSettings& settings);
