#pragma once
// The heat-map window's settings: the lookup filter slot of its requests and the count range
// the satellite viewer colours.

#include <cstdint>
#include <vector>

inline constexpr std::int32_t kHeatmapSettingsVersion = 0x1ffff;

struct HeatmapSettings {
  std::int32_t slot = 0;  // 0 to 4
  std::int32_t minCount = 1;
  std::int32_t maxCount = 10;
};

std::vector<unsigned char> EncodeHeatmapSettings(const HeatmapSettings& settings);
// The defaults unless "/settings_plot_sat_heatmap.dat" holds version 0x1ffff and the record.
HeatmapSettings LoadHeatmapSettings();
bool SaveHeatmapSettings(const HeatmapSettings& settings);
