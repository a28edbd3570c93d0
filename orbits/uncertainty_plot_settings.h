#pragma once
// What the uncertainty plot window keeps between runs: 600 bytes stored whole, without a
// version word, in settings_uncertainty_plot.dat of the data folder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr const char* kUncertaintyPlotSettingsFile = "/settings_uncertainty_plot.dat";
inline constexpr std::size_t kUncertaintyPlotSettingsBytes = 600;

// Which end of the image sequence the plot is made for.
inline constexpr std::int32_t kPlotAtBeginning = 0;
inline constexpr std::int32_t kPlotAtMidpoint = 1;
inline constexpr std::int32_t kPlotAtEnd = 2;

struct UncertaintyPlotSettings {
  std::uint8_t showPlot = 1;                      // offset 0
  std::int32_t timeReference = kPlotAtBeginning;  // 4
  std::uint8_t applyOffset = 0;                   // 8
  std::int32_t offsetDays = 0;                    // 12
  std::int32_t offsetHours = 0;                   // 16
  std::int32_t offsetMinutes = 0;                 // 20
  std::int32_t offsetSeconds = 0;                 // 24
};

std::vector<unsigned char> EncodeUncertaintyPlotSettings(const UncertaintyPlotSettings& settings);
// False, with settings untouched, for anything but a 600-byte record.
bool DecodeUncertaintyPlotSettings(std::span<const unsigned char> bytes,
                                   UncertaintyPlotSettings& settings);

// False, keeping the defaults, when the file is missing or not a whole record.
bool LoadUncertaintyPlotSettings(UncertaintyPlotSettings& settings);
bool SaveUncertaintyPlotSettings(const UncertaintyPlotSettings& settings);
