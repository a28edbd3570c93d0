#pragma once
// The plot window's engine: an ordered cloud of (x, y) points with visible ranges, the mapping
// of values to drawing pixels, the range sliders' arithmetic and the threshold search.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PlotPoint {
  double x = 0.0;
  double y = 0.0;
};

// Search directions: the axis the points are scanned along and its order.
enum PlotSearchDirection : int {
  kSearchUpToDown = 0,     // descending y
  kSearchRightToLeft = 1,  // descending x
  kSearchDownToUp = 2,     // ascending y
  kSearchLeftToRight = 3,  // ascending x (also any other value)
};

struct PlotGraph {
  double resultFraction = 0.0;
  double resultPosition = 0.0;
  bool resultFound = false;
  double minFraction = 0.0;  // 0.8 is 80 %
  double threshold = 0.0;
  bool below = false;  // false: at least the threshold satisfies; true: at most
  int searchDirection = kSearchUpToDown;
  int minSamples = 0;
  int pointHalfSize = 2;
  std::string xName;
  std::string yName;
  double xScale = 10.0;  // slider steps per unit
  double yScale = 1.0;
  int cursorX = 0;
  int cursorY = 0;
  double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
  int leftMargin = 50;
  int bottomMargin = 50;
  int width = 960;
  int height = 540;
  std::vector<PlotPoint> points;
};

inline constexpr std::size_t kPlotAxisNameMax = 255;

// Names are cut to kPlotAxisNameMax characters.
void SetPlotAxisNames(PlotGraph& plot, std::string_view xName, std::string_view yName);
// "Plot: <y> vs <x>".
std::string PlotCaption(const PlotGraph& plot);

// Plain extremes, except y max: the smallest of the (up to) five largest y values that survive
// the interquartile outlier rejection. All 0 without points.
void ComputePlotRanges(std::span<const PlotPoint> points, double& xMin, double& yMin, double& xMax,
                       double& yMax);

struct ThresholdResult {
  bool found = false;
  double fraction = 0.0;
  double position = 0.0;
};

// The first run of minSamples + 1 consecutive points, in the direction's stable order, of which
// at least minFraction satisfy the threshold on the other coordinate.
ThresholdResult FindThreshold(std::span<const PlotPoint> points, double threshold, bool below,
                              int direction, int minSamples, double minFraction);
// Runs the search with the plot's parameters into its result fields.
void ComputePlotThreshold(PlotGraph& plot);
// The axis the found position lies on: true for y (directions 0 and 2).
bool SearchesAlongY(int direction);

struct PlotPixel {
  int x = 0;
  int y = 0;
};

// Drawing pixel of a value; none when a range is empty or the value cannot be placed.
std::optional<PlotPixel> PlotValueToPixel(const PlotGraph& plot, double x, double y);
int PlotAreaBottom(const PlotGraph& plot);
// Edges included.
bool InPlotArea(const PlotGraph& plot, PlotPixel p);
PlotPixel ClampToPlotArea(const PlotGraph& plot, PlotPixel p);

int XLabelCount(const PlotGraph& plot);
double XLabelValue(const PlotGraph& plot, int i);
int YLabelCount(const PlotGraph& plot);
double YLabelValue(const PlotGraph& plot, int i);

// "[x=..., y=...]" of the values under the clamped cursor.
std::string CursorReadOut(const PlotGraph& plot);
// "[80.0% at Mag=12.000000]", or "<no threshold>".
std::string ThresholdText(const PlotGraph& plot);

struct PlotLine {
  PlotPixel from;
  PlotPixel to;
};

// The found threshold as a line across the plot area; none when not found or not wholly inside.
std::optional<PlotLine> ThresholdLine(const PlotGraph& plot);

// Ranges and positions of the four range sliders. A vertical slider's small positions are at
// its top, so Min Y starts at the range's upper end.
struct PlotSliders {
  int xLow = 0, xHigh = 0;
  int yLow = 0, yHigh = 0;
  int minX = 0, maxX = 0;
  int minY = 0, maxY = 0;
};

PlotSliders PlotSlidersFromRanges(const PlotGraph& plot);

enum class PlotSlider { kMinY, kMaxY, kMinX, kMaxX };

// A slider moved to the position in sliders: keeps it from crossing its partner and sets the
// plot's range end from it.
void ApplyPlotSlider(PlotGraph& plot, PlotSlider moved, PlotSliders& sliders);
