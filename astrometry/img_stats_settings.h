#pragma once
// The image statistics settings, "conf_img_stats.dat" in the data folder: int32 version 0x20001,
// then three int32.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kImgStatsSettingsVersion = 0x20001;
inline constexpr const char* kImgStatsSettingsFile = "/conf_img_stats.dat";

struct ImgStatsSettings {
  std::int32_t maxStars = 2000;
  std::int32_t selection = 1;     // 0 Fixed (the same sample every time), 1 Random
  std::int32_t threadChoice = 2;  // threads = threadChoice + 1

  bool operator==(const ImgStatsSettings&) const = default;
};

std::vector<unsigned char> EncodeImgStatsSettingsFile(const ImgStatsSettings& settings);
// Nothing for another version word or a short file.
std::optional<ImgStatsSettings> DecodeImgStatsSettingsFile(std::span<const unsigned char> bytes);

// The defaults, then the stored copy; false, with the defaults, when none could be read.
bool ReadImgStatsSettings(ImgStatsSettings& settings);
bool WriteImgStatsSettings(const ImgStatsSettings& settings);
