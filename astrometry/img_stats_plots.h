#pragma once
// The plot commands of the image statistics report: which record fields go on each axis, which
// records are plotted, the axis ends, slider scales and the threshold search of the plot window.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "astrometry/img_stats_report.h"

// An axis end: the computed range end plus add, or add alone.
struct ImgStatsAxisEnd {
  bool fromRange = true;
  double add = 0.0;
  double Of(double computed) const { return (fromRange ? computed : 0.0) + add; }
};

struct ImgStatsPlot {
  int command = 0;  // the report menu's command id
  std::string_view title;
  std::string_view xName, yName;
  double StarStatRecord::*x = nullptr;
  double StarStatRecord::*y = nullptr;
  bool (*keep)(const StarStatRecord&) = nullptr;  // null: every record
  ImgStatsAxisEnd xMax, yMax;
  double xScale = 10.0, yScale = 1.0;
  double thresholdReference = 0.0;
  std::uint8_t thresholdBelow = 0;  // 0 at or above the reference, 1 at or below
  std::int32_t direction = 0;       // 0 up to down, 1 right to left, 2 down to up, 3 left to right
};

inline constexpr std::int32_t kImgStatsPlotThresholdCount = 25;
inline constexpr double kImgStatsPlotThresholdFraction = 0.8;
inline constexpr int kImgStatsMedianResidualCommand = 33068;

// In the order of the report's menu.
std::span<const ImgStatsPlot> ImgStatsPlots();
const ImgStatsPlot* FindImgStatsPlot(int command);
// (x, y) of the plotted records, in collection order.
std::vector<std::pair<double, double>> ImgStatsPlotPoints(const ImgStatsPlot& plot,
                                                          std::span<const StarStatRecord> records);
