#pragma once
// The image viewer's persistent view state: a plain 60-byte record, stored whole after its
// version word in conf_img_viewer.dat.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::uint32_t kImgViewerSettingsVersion = 0x2000F;
inline constexpr std::int32_t kAutomaticLevels = 101;
inline constexpr std::int32_t kManualLevels = 100;

struct ImgViewerSettings {
  std::int32_t crosshair = 7;  // row of the crosshair combo: 0 none, 1..7 the 1x1..13x13 sizes
  std::uint8_t largeView = 0;
  std::uint8_t catalogStars = 0;
  std::uint8_t photometryStars = 0;
  std::uint8_t reserved7 = 0;
  std::int32_t zoom = 32;      // 1/32 units, a power of two from 1 to 1024
  std::int32_t contrast = 0;   // -1000 to 1000
  std::int32_t intensity = 0;  // -1000 to 1000
  std::uint8_t inverted = 0;
  std::uint8_t reserved21[3] = {};
  std::int32_t stackMode =
      3;  // 0 Abv, 1 Average, 2 Maximum, 3 Median, 4 K-Sigma, 5 K-Sigma (Median)
  std::int32_t viewLayer = 1;  // 0 zero motion, 1 tracked, 2 above background
  std::uint8_t falseColor = 0;
  std::uint8_t starMask = 0;
  std::uint8_t reserved34[2] = {};
  std::int32_t levelMode = kAutomaticLevels;
  std::int32_t layoutFlags = 0;  // bit 0: free window aspect ("Square View" off)
  std::uint8_t reserved44[12] = {};
  std::uint8_t cursorInfo = 0;
  std::uint8_t activeCompStars = 0;
  std::uint8_t rawMagnitudes = 0;
  std::uint8_t reserved59 = 0;
};
static_assert(sizeof(ImgViewerSettings) == 60);
static_assert(offsetof(ImgViewerSettings, zoom) == 8);
static_assert(offsetof(ImgViewerSettings, inverted) == 20);
static_assert(offsetof(ImgViewerSettings, stackMode) == 24);
static_assert(offsetof(ImgViewerSettings, falseColor) == 32);
static_assert(offsetof(ImgViewerSettings, levelMode) == 36);
static_assert(offsetof(ImgViewerSettings, cursorInfo) == 56);

// The version word and the record.
std::vector<unsigned char> EncodeImgViewerSettingsFile(const ImgViewerSettings& settings);
// Nothing for another version word or a short file.
std::optional<ImgViewerSettings> DecodeImgViewerSettingsFile(std::span<const unsigned char> bytes);
// The defaults when the file is missing or not of this version; rawMagnitudes is 0 after a load.
ImgViewerSettings ReadImgViewerSettings();
// Nothing happens when the file cannot be opened.
void WriteImgViewerSettings(const ImgViewerSettings& settings);
