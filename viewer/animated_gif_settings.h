#pragma once
// The "Record Animated GIF" window's record and its file "/settings_animated_gif.dat" in the
// data folder: int32 version 0x1ffff, then the 4160-byte record.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::int32_t kAnimatedGifVersion = 0x1ffff;
constexpr std::size_t kAnimatedGifRecordBytes = 4160;
constexpr std::size_t kAnimatedGifPathBytes = 4096;
inline constexpr const char* kAnimatedGifFile = "/settings_animated_gif.dat";

struct AnimatedGifSettings {
  std::string gifPath;
  std::int32_t durationSeconds = 10;  // 1 to 30 accepted
  std::int32_t quality = 0;           // 0 "High", 1 "Medium", 2 "Low"
  std::array<unsigned char, 56> reserved{};

  bool operator==(const AnimatedGifSettings&) const = default;
};

// The writer's maximum depth of a quality: 16, 8 or 1.
std::int32_t GifMaxDepthOfQuality(std::int32_t quality);

std::vector<unsigned char> EncodeAnimatedGifFile(const AnimatedGifSettings& settings);
// Nothing for another version or a short file.
std::optional<AnimatedGifSettings> DecodeAnimatedGifFile(std::span<const unsigned char> bytes);

// The defaults, then the file when it is usable.
AnimatedGifSettings LoadAnimatedGifSettings();
bool SaveAnimatedGifSettings(const AnimatedGifSettings& settings);
