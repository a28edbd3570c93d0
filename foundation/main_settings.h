#pragma once
// The main settings record "/settings.dat": 1184 bytes, no version word. A short file fills
// only the fields it holds; reserved bytes are kept as read and written back.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct MainSettings {
  std::int32_t openClDeviceIndex = 0;  // into the program's list of OpenCL GPU devices
  std::array<std::uint8_t, 4> reserved4{};
  double detectionThreshold = 0.4;  // brightness, 0 to 1
  std::int32_t highAverage = 24;
  std::int32_t mediumAverage = 18;
  std::int32_t lowAverage = 16;
  std::int32_t highPeak = 7;
  std::int32_t mediumPeak = 7;
  std::int32_t lowPeak = 7;
  std::int32_t alignmentRadius = 100;  // pixels
  bool fuzzyMatchAlignment = false;
  bool staticRemovalLowThreshold = true;
  bool staticRemovalFuzzyMatch = true;
  std::array<std::uint8_t, 1> reserved47{};
  std::int32_t keptValue48 = 5;  // no setting edits it; read and written back
  std::array<std::uint8_t, 4> reserved52{};
  double minFirstDelta = 1.0;   // pixels
  double maxFirstDelta = 15.0;  // pixels
  double maxDivergence = 5.0;   // pixels
  bool skipImageAlignment = true;
  bool skipDebugImages = true;
  bool useCpuEvenWithOpenCl = false;
  std::array<std::uint8_t, 1101> reserved83{};
};

constexpr std::size_t kMainSettingsSize = 1184;

std::vector<unsigned char> EncodeMainSettings(const MainSettings& settings);
// The record with its first bytes taken from bytes (at most kMainSettingsSize of them).
MainSettings DecodeMainSettings(std::span<const unsigned char> bytes);

// The defaults with what the file holds read over them.
MainSettings LoadMainSettings(std::string_view path);
bool SaveMainSettings(const MainSettings& settings, std::string_view path);
