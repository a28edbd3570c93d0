/*
 * Computes a graph's geometry without drawing anything: measured text sizes give the plot
 * rectangle, the tick functions place marks in it, and the mapping converts between data and
 * pixels. The functions share one GraphLayout, and the order matters. ComputeGraphLayout fills the
 * rectangle, a tick function then stores the first and last tick positions, and the mapping in
 * both directions reads those positions rather than the rectangle.
 */
#include "charts/graph_layout.h"

#include <algorithm>
#include <cmath>

#include "foundation/printf_text.h"

namespace {

// Converting a NaN or an infinity to int is undefined in C++, so both become 0.
int Truncate(double v) {
  return std::isfinite(v) ? static_cast<int>(v) : 0;
}

// Needs the plot's top and bottom already set. When the heading and n lines do not fit, the count
// is cut to what does, less one for the heading: 303 pixels at 18 each hold 16 lines, so 15
// entries remain.
void MeasureLegend(GraphLayout& l, const GraphSettings& s, const GraphMeasures& m) {
  const int n = s.legendCount;
  const int plotHeight = l.bottom - l.top;
  l.legendLineHeight = std::max(m.legendHeading.height, m.legendNumber.height);
  l.legendWidth = std::max(m.legendHeading.width, m.legendNumber.width) + 42;
  l.legendLines = n;
  if (l.legendLineHeight > 0 && (n + 1) * l.legendLineHeight > plotHeight - 10)
    l.legendLines = (plotHeight - 10) / l.legendLineHeight - 1;
}

}  // namespace

GraphLayout ComputeGraphLayout(const GraphSettings& s, const GraphMeasures& m) {
  GraphLayout l;
  l.width = m.width;
  l.height = m.height;
  l.right = m.width - kGraphMargin;
  l.bottom = m.height - kGraphMargin;
  l.yLabel = m.yLabel;
  l.axisTextHeight = m.axisTextHeight;
  l.top = s.showTitle ? m.titleHeight + 20 : 40;
  l.bottom = m.height - m.axisTextHeight - m.yLabel.height - 25;
  // This has to stand between the vertical and the horizontal edges: it reads top and bottom, and
  // the right edge below depends on the legend width it stores.
  if (s.showLegend) MeasureLegend(l, s, m);
  l.left = m.yLabel.width + m.axisTextHeight + 20;
  l.right = s.showLegend ? m.width - (kGraphLegendGap + l.legendWidth + 20) : m.width - 40;
  return l;
}

std::string FormatGraphValue(const std::string& format, double value) {
  return PrintfText(format.c_str(), value);
}

std::string GraphXLabel(const GraphSettings& s, double x) {
  return FormatGraphValue(s.xLabelFormat, (x + s.xLabelOffset) * s.xLabelScale);
}

std::string GraphYLabel(const GraphSettings& s, double y) {
  return FormatGraphValue(s.yLabelFormat, (y + s.yLabelOffset) * s.yLabelScale);
}

std::vector<GraphTick> ComputeXTicks(const GraphSettings& s, GraphLayout& l, int w) {
  // Keeps the division by 2 * w below from dividing by zero.
  w = std::max(1, w);
  const int count = ((l.right - l.left) - w) / (2 * w) + 1;
  l.firstXTick = l.left + w / 2;
  // With no second tick the span stays zero, which PixelToDataX checks for before dividing.
  l.lastXTick = l.firstXTick;
  std::vector<GraphTick> ticks;
  // Spread over count - 1 gaps so that the last tick shows the maximum: 3 ticks over 2 to 12 read
  // 2, 7 and 12. A lone tick shows the minimum.
  const double step = count > 1 ? (s.xMax - s.xMin) / (count - 1) : 0.0;
  for (int i = 0; i < count; ++i) {
    GraphTick t;
    t.position = l.left + w / 2 + i * 2 * w;
    t.value = (s.xMin + s.xLabelOffset) * s.xLabelScale + i * step * s.xLabelScale;
    t.label = FormatGraphValue(s.xLabelFormat, t.value);
    t.labelLeft = l.left + i * 2 * w;
    t.labelTop = l.bottom + 5;
    l.lastXTick = t.position;
    ticks.push_back(std::move(t));
  }
  return ticks;
}

// Ticks are laid from the bottom up, so the first one is the lowest on screen. For an inverted
// axis the values therefore start at the maximum and go down.
std::vector<GraphTick> ComputeYTicks(const GraphSettings& s, GraphLayout& l, int h, int labelDrop) {
  h = std::max(1, h);
  const int count = ((l.bottom - l.top) - h - 10) / (2 * h) + 1;
  l.bottomYTick = l.bottom - h / 2 - 10;
  l.topYTick = l.bottomYTick;
  // The label scale is already in the step and in the starting value, so tick values are label
  // values, not raw data.
  const double step = count > 1 ? (s.yMax - s.yMin) / (count - 1) * s.yLabelScale : 0.0;
  const double from = ((s.yInverted ? s.yMax : s.yMin) + s.yLabelOffset) * s.yLabelScale;
  std::vector<GraphTick> ticks;
  for (int j = 0; j < count; ++j) {
    GraphTick t;
    t.position = l.bottom - h / 2 - 10 - j * 2 * h;
    t.value = s.yInverted ? from - j * step : from + j * step;
    t.label = FormatGraphValue(s.yLabelFormat, t.value);
    t.labelLeft = l.left - l.yLabel.width - 5;
    t.labelTop = l.bottom - 10 - h - j * 2 * h + labelDrop;
    l.topYTick = t.position;
    ticks.push_back(std::move(t));
  }
  return ticks;
}

std::vector<GraphTick> ComputeIntegerXTicks(const GraphSettings& s, GraphLayout& l, int w) {
  w = std::max(1, w);
  const int n = ((l.right - l.left) - w) / (2 * w);
  l.firstXTick = l.left + w / 2;
  // Both tick positions must be stored before the loop, since MapToPixel places every value by
  // them.
  l.lastXTick = l.firstXTick + n * 2 * w;
  const double quotient = n != 0 ? (s.xMax - s.xMin) / n * s.xLabelScale : NAN;
  // A plot with no room for a second tick has n = 0 and falls back to steps of 1. The lower limit
  // of 1 also keeps the loop moving when the range is small.
  const int step = std::isfinite(quotient) ? std::max(1, Truncate(quotient + 0.5)) : 1;
  std::vector<GraphTick> ticks;
  for (int v = Truncate((s.xMin + s.xLabelOffset) * s.xLabelScale); v <= s.xMax; v += step) {
    const int px = MapToPixel(s, l, v, s.yMin).x;
    // Cutting the start to a whole number can put it below the minimum: 0.6 starts at 0, which may
    // land left of the plot.
    if (px < l.left) continue;
    GraphTick t;
    t.position = px;
    t.value = v;
    t.label = FormatGraphValue(s.xLabelFormat, v);
    t.labelLeft = px;
    t.labelTop = l.bottom + 5;
    ticks.push_back(std::move(t));
  }
  return ticks;
}

// Values outside the range are not clamped and map beyond the ticks. With x from 1 to 5 on ticks
// 100 to 500, 3 gives 300. Pixel y grows downward, so the fraction is flipped unless the axis is
// inverted.
GraphPixel MapToPixel(const GraphSettings& s, const GraphLayout& l, double x, double y) {
  const double xSpan = s.xMax - s.xMin;
  const double ySpan = s.yMax - s.yMin;
  const double fx = xSpan > 0 ? (x - s.xMin) / xSpan : 0.0;
  // An empty y span maps everything to the minimum instead of dividing by zero.
  const double f = ySpan > 0 ? (y - s.yMin) / ySpan : 0.0;
  const double fy = s.yInverted ? f : 1.0 - f;
  return {Truncate(fx * (l.lastXTick - l.firstXTick) + l.firstXTick),
          Truncate(fy * (l.bottomYTick - l.topYTick) + l.topYTick)};
}

double PixelToDataX(const GraphSettings& s, const GraphLayout& l, int px) {
  const int span = l.lastXTick - l.firstXTick;
  if (span == 0) return s.xMin;
  return static_cast<double>(px - l.firstXTick) / span * (s.xMax - s.xMin) + s.xMin;
}

// Undoes the y mapping, with the same flip. MapToPixel cuts to whole pixels, so a round trip is
// exact only where the value falls on one.
double PixelToDataY(const GraphSettings& s, const GraphLayout& l, int py) {
  const int span = l.bottomYTick - l.topYTick;
  if (span == 0) return s.yMin;
  const double fy = static_cast<double>(py - l.topYTick) / span;
  const double f = s.yInverted ? fy : 1.0 - fy;
  return f * (s.yMax - s.yMin) + s.yMin;
}

bool InsidePlotForPoints(const GraphLayout& l, GraphPixel p) {
  return p.x >= l.left + 2 && p.x <= l.right - 2 && p.y >= l.top + 2 && p.y <= l.bottom - 2;
}

std::optional<GraphSegment> FittedLineSegment(const GraphSettings& s) {
  const double c = s.lineSlope, d = s.lineIntercept;
  if (c == 0.0 && (d < s.yMin || d > s.yMax)) return std::nullopt;
  GraphSegment g{s.xMin, c * s.xMin + d, s.xMax, c * s.xMax + d};
  // An end outside the range slides along the line to where it meets the limit, x = (y - d) / c. A
  // level line that gets this far lies within the range, so neither branch moves it.
  if (g.y0 < s.yMin) {
    g.y0 = s.yMin;
    g.x0 = c != 0.0 ? (s.yMin - d) / c : 0.0;
  }
  if (g.y1 > s.yMax) {
    g.y1 = s.yMax;
    g.x1 = c != 0.0 ? (s.yMax - d) / c : 0.0;
  }
  return g;
}
