#pragma once
// The colour scheme and font sizes of edit, rich-edit and list controls, kept in
// "/settings_appearance.dat" of the data folder.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct AppearanceSettings {
  std::int32_t colorScheme = 0;      // 0 white, 1 black, 2 gray, 3 blue, 4 red
  std::int32_t textBoxFontSize = 9;  // points
  std::int32_t listFontHeight = 13;  // character-cell height of list fonts
};

constexpr std::size_t kAppearanceRecordSize = 72;  // the three fields, then 60 reserved bytes
constexpr std::int32_t kAppearanceVersion = 0x20000;
constexpr std::int32_t kAppearanceVersionSchemeOnly = 0x1ffff;  // older layout, read only

// The file's contents; nothing for a short file or another version word.
std::optional<AppearanceSettings> DecodeAppearanceFile(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeAppearanceFile(const AppearanceSettings& settings);

// The defaults, or what the file in the data folder holds.
AppearanceSettings LoadAppearanceSettings();
bool SaveAppearanceSettings(const AppearanceSettings& settings);

// Colours of a scheme as COLORREF (0x00BBGGRR); magenta 0xFF00FF for an unknown scheme.
std::uint32_t SchemeBackgroundColor(int scheme);
std::uint32_t SchemeTextColor(int scheme);
