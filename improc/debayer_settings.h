#pragma once
// The debayer run's choices, "settings_debayer.dat" (optionally per observatory): int32 version
// 0x20001, then a 584-byte record of pattern, output and method and zeros.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

constexpr std::int32_t kDebayerSettingsVersion = 0x20001;
constexpr std::size_t kDebayerSettingsBytes = 584;
inline constexpr const char* kDebayerSettingsFile = "settings_debayer.dat";

// Combo texts by code.
inline constexpr std::array<std::string_view, 9> kBayerPatternTexts = {
    "Auto", "RGGB", "BGGR", "GBRG", "GRBG", "GRGB", "GBGR", "RGBG", "BGRG"};
inline constexpr std::array<std::string_view, 3> kDebayerOutputTexts = {"Combined Luminance",
                                                                        "Split RGB", "Only G"};
inline constexpr std::array<std::string_view, 3> kDebayerMethodTexts = {"Superpixel", "Bilinear",
                                                                        "VNG"};

enum DebayerMethod : std::int32_t { kSuperpixel = 0, kBilinear = 1, kVng = 2 };
enum DebayerOutput : std::int32_t { kLuminance = 0, kSplitRgb = 1, kOnlyGreen = 2 };

struct DebayerSettings {
  std::int32_t pattern = 0;
  std::int32_t output = kSplitRgb;
  std::int32_t method = kVng;

  bool operator==(const DebayerSettings&) const = default;
};

std::vector<unsigned char> EncodeDebayerSettingsFile(const DebayerSettings& settings);
// Nothing for another version word or a short file.
std::optional<DebayerSettings> DecodeDebayerSettingsFile(std::span<const unsigned char> bytes);

// Defaults, then the file; true when the file was read.
bool LoadDebayerSettings(DebayerSettings& settings);
// The common file, then, when asked and that worked, the active observatory's copy.
bool SaveDebayerSettings(bool observatoryCopy, const DebayerSettings& settings);
