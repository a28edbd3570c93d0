#pragma once
// The satellite plot control window's settings file /settings_plot_sat_control.dat: version
// 0x20002, then a 720-byte record.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::int32_t kPlotSatControlVersion = 0x20002;
inline constexpr std::size_t kPlotSatControlBytes = 720;
inline constexpr const char* kPlotSatControlFile = "/settings_plot_sat_control.dat";

struct PlotSatControlSettings {
  std::string startText;  // up to 127 characters
  std::uint8_t utc = 1;
  std::int32_t durationMinutes = 0;  // 90, 720, 1440, 4320, or 0 for one orbit
  std::int32_t offsetHours = 0;
  std::int32_t viewMode = 100;
  std::int32_t stepCode = 0;
  std::uint8_t startNow = 0;
  std::uint8_t realTime = 0;
  std::int32_t speedCode = 103;
};

// The defaults with the start text of the time given (seconds UTC).
PlotSatControlSettings DefaultPlotSatControlSettings(double now);
std::vector<unsigned char> EncodePlotSatControlSettings(const PlotSatControlSettings& s);
// False (defaults kept) unless the bytes begin with the version and hold the whole record.
bool DecodePlotSatControlSettings(std::span<const unsigned char> bytes, PlotSatControlSettings& s);
PlotSatControlSettings LoadPlotSatControlSettings(double now);
void SavePlotSatControlSettings(const PlotSatControlSettings& s);

// -5, -2, -1, 0, 1, 2, 5 for codes 100 to 106; 0 for any other.
int AnimationSpeedFactor(int code);
