#include "charts/residual_map.h"

#include <cstdint>

#include <array>

#include "foundation/printf_text.h"
#include "improc/list_statistics.h"

namespace {

constexpr double kMinPeakSnr = 1.5;
constexpr int kMinSamples = 5;

// Upper ends of classes 1 to 8 in arcseconds; class 9 lies above.
constexpr std::array<double, 8> kClassTops = {0.2, 0.4, 0.6, 0.8, 1.2, 1.6, 2.0, 3.0};

constexpr std::array<CellColor, 10> kClassColors = {{
    {64, 64, 64},
    {150, 244, 250},
    {151, 249, 202},
    {136, 245, 99},
    {202, 245, 99},
    {235, 245, 99},
    {245, 213, 99},
    {248, 157, 97},
    {252, 124, 92},
    {255, 32, 32},
}};

}  // namespace

void FitPlotArea(ResidualMap& map, std::optional<FrameSize> frame) {
  map.plotWidth = map.plotHeight = 0;
  if (!frame || frame->width <= 0 || frame->height <= 0) return;
  const double c = map.boxWidth / (static_cast<double>(frame->width) / frame->height);
  const double d = c > map.boxHeight ? map.boxHeight / c : 1.0;
  map.plotWidth = static_cast<int>(d * map.boxWidth);
  map.plotHeight = static_cast<int>(d * c);
}

CellGeometry ResidualCellGeometry(const ResidualMap& map) {
  CellGeometry g;
  const int n = map.divisions;
  g.cellHeight = map.plotHeight / n;
  g.top = static_cast<int>((map.boxHeight - n * g.cellHeight) * 0.5);
  g.cellWidth = map.plotWidth / n;
  g.left = static_cast<int>((map.boxWidth - n * g.cellWidth) * 0.5);
  return g;
}

CellRect ResidualCellRect(const ResidualMap& map, int column, int row) {
  const CellGeometry g = ResidualCellGeometry(map);
  const int x = column * g.cellWidth + g.left;
  const int y = row * g.cellHeight + g.top;
  return {x, y, x + g.cellWidth, y + g.cellHeight};
}

CellMedian ResidualCellMedian(std::span<const StarStatRecord> records, FrameSize frame,
                              int divisions, int column, int row) {
  // Whole pixels: j fw / N in floating point can fall just below the integer.
  const auto w = static_cast<std::int64_t>(frame.width);
  const auto h = static_cast<std::int64_t>(frame.height);
  const std::int64_t x0 = column * w / divisions, x1 = x0 + w / divisions;
  const std::int64_t y0 = row * h / divisions, y1 = y0 + h / divisions;
  ValueList samples;
  for (const StarStatRecord& r : records) {
    if (r.inX >= x0 && r.inX < x1 && r.inY >= y0 && r.inY < y1 && r.snrPeak >= kMinPeakSnr)
      samples.push_back(r.maxRes);
  }
  if (samples.empty()) return {};
  return {MedianOfList(samples), static_cast<int>(samples.size())};
}

int ResidualColorClass(const CellMedian& cell) {
  if (cell.count < kMinSamples || cell.median < 0.0) return 0;
  int colorClass = 1;
  for (double top : kClassTops) {
    if (cell.median < top) break;
    ++colorClass;
  }
  return colorClass;
}

CellColor ResidualClassColor(int colorClass) {
  return kClassColors.at(static_cast<std::size_t>(colorClass));
}

bool UpdateResidualHover(ResidualMap& map, int x, int y) {
  const CellGeometry g = ResidualCellGeometry(map);
  bool inside = false;
  int column = 0, row = 0;
  if (g.cellWidth > 0 && g.cellHeight > 0 && x >= g.left && y >= g.top) {
    column = (x - g.left) / g.cellWidth;
    row = (y - g.top) / g.cellHeight;
    inside = column < map.divisions && row < map.divisions;
  }
  const bool hoverChanged = inside != map.hovering;
  map.hovering = inside;
  if (inside && (column != map.hoverColumn || row != map.hoverRow)) {
    map.hoverColumn = column;
    map.hoverRow = row;
    return true;
  }
  return hoverChanged;
}

ResidualReadOut HoverReadOut(const ResidualMap& map, const ResidualMapSource& source) {
  ResidualReadOut out;
  if (!map.hovering) return out;
  const std::optional<FrameSize> frame =
      source.firstFrameSize ? source.firstFrameSize() : std::nullopt;
  const std::vector<StarStatRecord>* records = source.records ? source.records() : nullptr;
  if (!frame || !records) return out;
  const CellMedian cell =
      ResidualCellMedian(*records, *frame, map.divisions, map.hoverColumn, map.hoverRow);
  out.count = PrintfText("%i", cell.count);
  if (cell.count > 0) out.median = PrintfText("%.3f", cell.median);
  return out;
}
