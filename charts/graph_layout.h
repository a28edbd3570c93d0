#pragma once
// The owner-drawn graphs' geometry: the plot rectangle from measured texts, the tick marks and
// labels, and the mapping of data values onto the tick span (not onto the plot rectangle).

#include <optional>
#include <string>
#include <vector>

struct TextSize {
  int width = 0;
  int height = 0;
};

// The settings owners write directly, with the comparison-star graph's defaults.
struct GraphSettings {
  double xMax = 1.0, xMin = 0.0;
  double yMax = 1.0, yMin = 0.0;
  double xLabelOffset = 0.0, xLabelScale = 1.0;  // an x label shows (x + offset) x scale
  double yLabelOffset = 0.0, yLabelScale = 1.0;
  std::string xLabelFormat = "%.2f";  // printf format of one double, at most 29 characters
  std::string yLabelFormat = "%.2f";
  bool connectPoints = false;
  bool yInverted = false;  // the y minimum at the top
  bool showTickLabels = true;
  bool showAxisLabels = true;
  bool showTitle = true;
  std::string yAxisText = "Magnitude";  // at most 255 characters
  std::string xAxisText = "Time";
  std::string title = "Comp Star Mag vs Time";
  bool messageMode = true;  // the message replaces the graph
  std::string message = "Ready.";
  bool showFittedLine = false;
  double lineSlope = 0.0, lineIntercept = 0.0;
  bool showLegend = false;
  int legendCount = 0;
};

inline constexpr int kGraphMargin = 10;
inline constexpr int kGraphTickLength = 10;
inline constexpr int kGraphLegendGap = 20;
inline constexpr int kGraphTitleTop = 10;

// What the layout measures in the drawing's fonts.
struct GraphMeasures {
  int width = 0, height = 0;  // the window
  TextSize yLabel;            // the larger of the y range's two labels, tick font
  int axisTextHeight = 0;     // "test" in the axis font
  int titleHeight = 0;        // "test" in the title font
  TextSize legendHeading;     // "Comp#" in the legend font
  TextSize legendNumber;      // the legend count printed "%i"
};

struct GraphLayout {
  int width = 0, height = 0;
  int left = kGraphMargin, top = kGraphMargin;
  int right = 0, bottom = 0;
  // Set by every drawing of the graph; the mapping and the picks use them.
  int firstXTick = 0, lastXTick = 100;
  int topYTick = 0, bottomYTick = 100;
  int xTickLength = kGraphTickLength, yTickLength = kGraphTickLength;
  int axisTextHeight = 0;
  TextSize yLabel;
  int legendWidth = 0, legendLineHeight = 0, legendLines = 0;
};

GraphLayout ComputeGraphLayout(const GraphSettings& s, const GraphMeasures& m);

// The tick label of a value: the format applied to (value + offset) x scale.
std::string GraphXLabel(const GraphSettings& s, double x);
std::string GraphYLabel(const GraphSettings& s, double y);
// The format applied to one value as it stands.
std::string FormatGraphValue(const std::string& format, double value);

struct GraphTick {
  int position = 0;  // pixel x of an x tick, pixel y of a y tick
  double value = 0.0;
  int labelLeft = 0, labelTop = 0;
  std::string label;
};

// x ticks of the comparison-star graph for an x label width w: trunc(((right - left) - w) / 2w)
// + 1 ticks from left + w / 2, 2w apart; the first and last tick positions go into the layout.
std::vector<GraphTick> ComputeXTicks(const GraphSettings& s, GraphLayout& layout, int w);
// y ticks for a y label height h, upwards from bottom - h / 2 - 10, 2h apart; the bottom-most
// and top-most positions go into the layout. labelDrop moves every label down by that much.
std::vector<GraphTick> ComputeYTicks(const GraphSettings& s, GraphLayout& layout, int h,
                                     int labelDrop = 0);
// x ticks at whole steps of the evaluation graph: the positions of the first and last tick as
// above, then values from trunc((x minimum + offset) x scale) by max(1, round((x span) / n x
// scale)) while not above the x maximum, each placed by the mapping and kept when not left of
// the plot.
std::vector<GraphTick> ComputeIntegerXTicks(const GraphSettings& s, GraphLayout& layout, int w);

struct GraphPixel {
  int x = 0;
  int y = 0;
};

GraphPixel MapToPixel(const GraphSettings& s, const GraphLayout& layout, double x, double y);
double PixelToDataX(const GraphSettings& s, const GraphLayout& layout, int px);
double PixelToDataY(const GraphSettings& s, const GraphLayout& layout, int py);
// A point is drawn only 2 pixels or more inside the plot rectangle.
bool InsidePlotForPoints(const GraphLayout& layout, GraphPixel p);

struct GraphSegment {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// The fitted line y = slope x + intercept across the x range, its ends moved onto the y range
// where they leave it. None for a level line outside the y range, which has no part to show.
std::optional<GraphSegment> FittedLineSegment(const GraphSettings& s);
