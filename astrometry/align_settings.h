#pragma once
// The alignment settings, "align_img_conf.dat" (optionally per observatory): int32 version
// 0x20000, then a 16432-byte record read by both aligners, the window and scripts.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kAlignSettingsVersion = 0x20000;
constexpr std::size_t kAlignSettingsBytes = 16432;
inline constexpr const char* kAlignSettingsFile = "align_img_conf.dat";

constexpr std::int32_t kAlignInternalEngine = 2;
constexpr std::int32_t kAlignStarMatch = 100;
constexpr std::int32_t kAlignWcsMatch = 101;
constexpr std::int32_t kInterpolationBilinear = 100;
constexpr std::int32_t kInterpolationLanczos3 = 102;

struct AlignSettings {
  std::int32_t engine = kAlignInternalEngine;
  std::int16_t reserved8200 = 1;
  std::int16_t reserved8202 = 0;
  std::int32_t threads = 1;
  std::int32_t interpolation = kInterpolationLanczos3;  // 100..104
  std::int32_t method = kAlignWcsMatch;
  bool distortion = false;
  std::int32_t referenceIndex = 0;
  std::int32_t downsample = 0;  // 0 automatic, 1..8

  // The defaults, every reserved byte zero.
  static void SetDefaults(AlignSettings& settings) { settings = AlignSettings{}; }
  bool operator==(const AlignSettings&) const = default;
};

std::vector<unsigned char> EncodeAlignSettingsFile(const AlignSettings& settings);
// The record of a 0x20000 file; nothing for another version word or a short file.
std::optional<AlignSettings> DecodeAlignSettingsFile(std::span<const unsigned char> bytes);

// The defaults, then the stored copy (the observatory's when its flag is set and it exists);
// engine is always the internal one. False, with the defaults, when no file could be read.
bool LoadAlignSettings(AlignSettings& settings);
bool SaveAlignSettings(bool perObservatoryCopy, const AlignSettings& settings);
