#pragma once
// The resize step's parameters, "settings_resize_conf.dat" (optionally per observatory): int32
// version 0x20001, then a 96-byte record.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CConfig;

constexpr std::int32_t kResizeSettingsVersion = 0x20001;
constexpr std::size_t kResizeSettingsBytes = 96;
inline constexpr const char* kResizeSettingsFile = "settings_resize_conf.dat";

struct ResizeSettings {
  std::int32_t width = 0;  // 0 keeps the width
  std::int32_t height = 0;
  std::int32_t cropTop = 0, cropRight = 0, cropBottom = 0, cropLeft = 0;
  std::int32_t binning = 0;              // index 0-3: 1x1 .. 4x4
  std::int32_t horizontalDivisions = 0;  // index 0-3: 1 .. 4 tiles
  std::int32_t verticalDivisions = 0;
  bool unitPercent = false;

  bool operator==(const ResizeSettings&) const = default;
};

// Index + 1 for 0..3, else 1.
int ResizeFactorFromIndex(std::int32_t index);

std::vector<unsigned char> EncodeResizeSettingsFile(const ResizeSettings& settings);
// Versions 0x20000 (older seven-integer layout) and above; nothing below 0x20000.
std::optional<ResizeSettings> DecodeResizeSettingsFile(std::span<const unsigned char> bytes);

// Clears the record, reads the file (true when a known version was read), then applies the
// RESIZE_* keys of overrides (the override set of an automatic run started from the command
// line; null otherwise).
bool LoadResizeSettings(ResizeSettings& settings, const CConfig* overrides = nullptr);
void ApplyResizeOverrides(ResizeSettings& settings, const CConfig& overrides);
bool SaveResizeSettings(bool perObservatory, const ResizeSettings& settings);
// The record as LoadResizeSettings gives it has one tile in each direction.
bool ResizeWritesOneFolder(const CConfig* overrides);
