#include "charts/plot_graph.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/printf_text.h"
#include "improc/list_statistics.h"

namespace {

constexpr int kXLabelStep = 50;
constexpr int kYLabelStep = 20;
constexpr int kTopValues = 5;

// Pixel offset of a value along an axis of the given length; none for an empty range.
std::optional<int> AxisOffset(double value, double low, double high, int length) {
  if (high == low) return std::nullopt;
  const double offset = (value - low) / (high - low) * length;
  if (!std::isfinite(offset) || std::fabs(offset) > 1e9) return std::nullopt;
  return static_cast<int>(offset);
}

double PositionOf(const PlotPoint& p, int direction) {
  return SearchesAlongY(direction) ? p.y : p.x;
}

double TestedOf(const PlotPoint& p, int direction) {
  return SearchesAlongY(direction) ? p.x : p.y;
}

std::vector<PlotPoint> SortedForSearch(std::span<const PlotPoint> points, int direction) {
  std::vector<PlotPoint> sorted(points.begin(), points.end());
  const bool descending = direction == kSearchUpToDown || direction == kSearchRightToLeft;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const PlotPoint& a, const PlotPoint& b) {
    const double ka = PositionOf(a, direction);
    const double kb = PositionOf(b, direction);
    return descending ? ka > kb : ka < kb;
  });
  return sorted;
}

}  // namespace

void SetPlotAxisNames(PlotGraph& plot, std::string_view xName, std::string_view yName) {
  plot.xName = std::string(xName.substr(0, kPlotAxisNameMax));
  plot.yName = std::string(yName.substr(0, kPlotAxisNameMax));
}

std::string PlotCaption(const PlotGraph& plot) {
  return PrintfText("Plot: %s vs %s", plot.yName.c_str(), plot.xName.c_str());
}

void ComputePlotRanges(std::span<const PlotPoint> points, double& xMin, double& yMin, double& xMax,
                       double& yMax) {
  xMin = yMin = xMax = yMax = 0.0;
  if (points.empty()) return;
  xMin = xMax = points.front().x;
  yMin = yMax = points.front().y;
  ValueList ys;
  for (const PlotPoint& p : points) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
    ys.push_back(p.y);
  }
  std::sort(ys.begin(), ys.end(), std::greater<>());
  ValueList top(ys.begin(), ys.begin() + std::min<std::ptrdiff_t>(kTopValues, ys.size()));
  RejectOutliersIQR(top);
  if (!top.empty()) yMax = top.front();
}

bool SearchesAlongY(int direction) {
  return direction == kSearchUpToDown || direction == kSearchDownToUp;
}

ThresholdResult FindThreshold(std::span<const PlotPoint> points, double threshold, bool below,
                              int direction, int minSamples, double minFraction) {
  if (minSamples <= 0) return {};
  const std::vector<PlotPoint> sorted = SortedForSearch(points, direction);
  const std::size_t windowSize = static_cast<std::size_t>(minSamples) + 1;
  for (std::size_t start = 0; start < sorted.size(); ++start) {
    const std::size_t end = std::min(sorted.size(), start + windowSize);
    const std::size_t size = end - start;
    if (size < static_cast<std::size_t>(minSamples)) break;  // later windows are smaller still
    int count = 0;
    for (std::size_t i = start; i < end; ++i) {
      const double tested = TestedOf(sorted[i], direction);
      if (below ? tested <= threshold : tested >= threshold) ++count;
    }
    const double fraction = static_cast<double>(count) / static_cast<double>(size);
    if (fraction >= minFraction) return {true, fraction, PositionOf(sorted[start], direction)};
  }
  return {};
}

void ComputePlotThreshold(PlotGraph& plot) {
  const ThresholdResult r = FindThreshold(plot.points, plot.threshold, plot.below,
                                          plot.searchDirection, plot.minSamples, plot.minFraction);
  plot.resultFound = r.found;
  plot.resultFraction = r.fraction;
  plot.resultPosition = r.position;
}

int PlotAreaBottom(const PlotGraph& plot) {
  return plot.height - plot.bottomMargin;
}

std::optional<PlotPixel> PlotValueToPixel(const PlotGraph& plot, double x, double y) {
  const int bottom = PlotAreaBottom(plot);
  const auto dx = AxisOffset(x, plot.xMin, plot.xMax, plot.width - plot.leftMargin);
  const auto dy = AxisOffset(y, plot.yMin, plot.yMax, bottom);
  if (!dx || !dy) return std::nullopt;
  return PlotPixel{plot.leftMargin + *dx, bottom - *dy};
}

bool InPlotArea(const PlotGraph& plot, PlotPixel p) {
  return p.x >= plot.leftMargin && p.x <= plot.width && p.y >= 0 && p.y <= PlotAreaBottom(plot);
}

PlotPixel ClampToPlotArea(const PlotGraph& plot, PlotPixel p) {
  return {std::clamp(p.x, plot.leftMargin, std::max(plot.leftMargin, plot.width)),
          std::clamp(p.y, 0, std::max(0, PlotAreaBottom(plot)))};
}

int XLabelCount(const PlotGraph& plot) {
  return std::max(0, (plot.width - plot.leftMargin) / kXLabelStep);
}

double XLabelValue(const PlotGraph& plot, int i) {
  return plot.xMin + static_cast<double>(kXLabelStep * i) / (plot.width - plot.leftMargin) *
                         (plot.xMax - plot.xMin);
}

int YLabelCount(const PlotGraph& plot) {
  return std::max(0, PlotAreaBottom(plot) / kYLabelStep);
}

double YLabelValue(const PlotGraph& plot, int i) {
  return plot.yMin +
         static_cast<double>(kYLabelStep * i) / PlotAreaBottom(plot) * (plot.yMax - plot.yMin);
}

std::string CursorReadOut(const PlotGraph& plot) {
  const PlotPixel c = ClampToPlotArea(plot, {plot.cursorX, plot.cursorY});
  const int h = PlotAreaBottom(plot);
  const double x = plot.xMin + static_cast<double>(c.x - plot.leftMargin) /
                                   (plot.width - plot.leftMargin) * (plot.xMax - plot.xMin);
  const double y = plot.yMin + static_cast<double>(h - c.y) / h * (plot.yMax - plot.yMin);
  return PrintfText("[%s=%f, %s=%f]", plot.xName.c_str(), x, plot.yName.c_str(), y);
}

std::string ThresholdText(const PlotGraph& plot) {
  if (!plot.resultFound) return "<no threshold>";
  const std::string& axis = SearchesAlongY(plot.searchDirection) ? plot.yName : plot.xName;
  return PrintfText("[%.1f%% at %s=%f]", plot.resultFraction * 100.0, axis.c_str(),
                    plot.resultPosition);
}

std::optional<PlotLine> ThresholdLine(const PlotGraph& plot) {
  if (!plot.resultFound) return std::nullopt;
  const int bottom = PlotAreaBottom(plot);
  if (SearchesAlongY(plot.searchDirection)) {
    const auto dy = AxisOffset(plot.resultPosition, plot.yMin, plot.yMax, bottom);
    if (!dy || bottom - *dy < 0 || bottom - *dy > bottom) return std::nullopt;
    return PlotLine{{plot.leftMargin, bottom - *dy}, {plot.width, bottom - *dy}};
  }
  const auto dx =
      AxisOffset(plot.resultPosition, plot.xMin, plot.xMax, plot.width - plot.leftMargin);
  if (!dx) return std::nullopt;
  const int column = plot.leftMargin + *dx;
  if (column < plot.leftMargin || column > plot.width) return std::nullopt;
  return PlotLine{{column, 0}, {column, bottom}};
}

PlotSliders PlotSlidersFromRanges(const PlotGraph& plot) {
  PlotSliders s;
  s.xLow = static_cast<int>(plot.xMin * plot.xScale);
  s.xHigh = static_cast<int>(plot.xMax * plot.xScale);
  s.yLow = static_cast<int>(plot.yMin * plot.yScale);
  s.yHigh = static_cast<int>(plot.yMax * plot.yScale);
  s.minX = s.xLow;
  s.maxX = s.xHigh;
  s.minY = s.yHigh;
  s.maxY = s.yLow;
  return s;
}

void ApplyPlotSlider(PlotGraph& plot, PlotSlider moved, PlotSliders& s) {
  switch (moved) {
    case PlotSlider::kMinX:
      if (s.maxX < s.minX) s.minX = s.maxX;
      plot.xMin = s.minX / plot.xScale;
      break;
    case PlotSlider::kMaxX:
      if (s.maxX < s.minX) s.maxX = s.minX;
      plot.xMax = s.maxX / plot.xScale;
      break;
    case PlotSlider::kMinY:
      if (s.minY < s.maxY) s.minY = s.maxY;
      plot.yMin = (s.yHigh - s.minY) / plot.yScale;
      break;
    case PlotSlider::kMaxY:
      if (s.maxY > s.minY) s.maxY = s.minY;
      plot.yMax = (s.yHigh - s.maxY) / plot.yScale;
      break;
  }
}
