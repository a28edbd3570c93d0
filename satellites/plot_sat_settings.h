#pragma once
// The satellite plot window's settings file /settings_plot_sat.dat: version 0x2000c, then a
// 16-byte record of display flags and the zoom.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::int32_t kPlotSatSettingsVersion = 0x2000c;
inline constexpr const char* kPlotSatSettingsFile = "/settings_plot_sat.dat";

struct PlotSatSettings {
  std::uint8_t unused0 = 0;
  std::uint8_t showShadow = 0;
  std::uint8_t showTerminator = 1;
  std::uint8_t showHome = 1;
  std::uint8_t showLabels = 1;
  std::uint8_t showSubPoints = 1;
  std::int32_t unused8 = 7;
  std::int32_t zoom = 32;
};

std::vector<unsigned char> EncodePlotSatSettings(const PlotSatSettings& s);
// The defaults unless the bytes begin with the version and hold the whole record.
PlotSatSettings DecodePlotSatSettings(std::span<const unsigned char> bytes);
PlotSatSettings LoadPlotSatSettings();
void SavePlotSatSettings(const PlotSatSettings& s);
