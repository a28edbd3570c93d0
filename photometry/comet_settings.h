#pragma once
// The comet photometry window's settings record and its file "/settings_comet_photometry.dat".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "photometry/comet_growth.h"

inline constexpr std::int32_t kCometSettingsVersion = 0x20018;
inline constexpr std::int32_t kCometSettingsOldVersion = 0x20017;
inline constexpr std::size_t kCometSettingsBytes = 664;

struct CometPhotometrySettings {
  std::string designation;
  std::string cometName;
  double earthDistance = 0.0;
  double sunDistance = 0.0;
  double sunMagnitude = -27.09;
  double ignoreRadius = 7.0;
  double removalCoefficient = 3.0;
  ComaRings rings;  // inner, middle, sky, scale factor, units, format
  std::int32_t coefficientChoice = 0;
  std::int32_t extinctionMode = 1;
  std::int32_t skyMode = 0;
  std::int32_t starRemovalMode = 2;
  bool displayRings = true;
  bool displayText = true;
  bool lockAspect = false;
};

std::vector<unsigned char> EncodeCometSettings(const CometPhotometrySettings& settings);
// Defaults unless the file is of version 0x20018, or 0x20017 (no name, texts empty).
CometPhotometrySettings DecodeCometSettings(std::span<const unsigned char> file);
CometPhotometrySettings LoadCometSettings();
bool SaveCometSettings(const CometPhotometrySettings& settings);
