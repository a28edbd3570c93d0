#pragma once
// The satellite viewer's canvas: where each view puts a position, how a canvas point reaches
// the screen, the space views' rotation and the step rule of every polyline.

#include <cstdint>
#include <span>

enum class PlotSatView : std::int32_t {
  kWorldMap = 100,
  kSkyRaDec = 101,
  kSkyAltAz = 102,
  kSpaceTop = 103,
  kSpaceSide = 104,
};

inline constexpr int kPlotSatBlankCanvas = 4096;  // canvas side while no map is loaded

struct CanvasPoint {
  double u = 0.0;
  double v = 0.0;
};

struct ScreenPoint {
  int x = -1;
  int y = -1;
  bool operator==(const ScreenPoint&) const = default;
};

// The view's canvas point of a pair of coordinates: latitude/longitude, dec/ra, alt/az, or the
// space view's vertical/horizontal in thousands of km.
CanvasPoint PlotSatCanvasPoint(PlotSatView view, double vertical, double horizontal, int width,
                               int height);

struct SpacePosition {
  double p = 0.0;      // vertical, thousands of km
  double q = 0.0;      // horizontal
  double depth = 0.0;  // negative toward the viewer
};

SpacePosition PlotSatSpacePosition(double rotationDeg, double tiltDeg, double x, double y,
                                   double z);

// The canvas of W x H pixels seen through the control of sw x sh pixels, centred on canvas
// pixel (cx, cy) at zoom Z / 32.
struct PlotSatScreen {
  int width = kPlotSatBlankCanvas;
  int height = kPlotSatBlankCanvas;
  int centerX = kPlotSatBlankCanvas / 2;
  int centerY = kPlotSatBlankCanvas / 2;
  int zoom = 32;
  int screenWidth = 0;
  int screenHeight = 0;

  double Scale() const { return zoom / 32.0; }
  ScreenPoint ToScreen(CanvasPoint c, double dx = 0.0, double dy = 0.0) const;
  // Half the on-screen width and height of the whole canvas.
  int HalfSpanX() const;
  int HalfSpanY() const;
  // The canvas pixel under screen pixel (j, i) for the background; may lie outside the canvas.
  void CanvasPixel(int j, int i, int& u, int& v) const;
};

// One polyline: each point either joins the previous one with a segment or only moves the pen.
class PlotSatPolyline {
 public:
  explicit PlotSatPolyline(const PlotSatScreen& screen)
      : halfX_(screen.HalfSpanX()), halfY_(screen.HalfSpanY()) {}
  // True when a segment from the previous position to p is drawn; mid is its midpoint, or
  // (-1, -1) when the pen only moved.
  bool Step(ScreenPoint p, ScreenPoint& mid);
  void Break() { previous_ = {}; }
  ScreenPoint previous() const { return previous_; }

 private:
  int halfX_;
  int halfY_;
  ScreenPoint previous_;
};

// Heat-map layers: RA/Dec, Alt/Az, world map, then the same three counted in shadow.
inline constexpr int kHeatmapCells = 64800;
inline constexpr int kHeatmapLayers = 6;
inline constexpr std::uint32_t kHeatmapRampStops[7] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00,
                                                       0x00FFFF, 0x0000FF, 0xFFFFFF};

// The cell under canvas pixel (u, v) of the view, or -1 in the space views.
int PlotSatHeatmapCell(PlotSatView view, int u, int v, int width, int height);

struct PlotSatHeatmap {
  std::span<const std::uint16_t> counts;  // kHeatmapLayers x kHeatmapCells, may be empty
  bool withShadow = false;
  int minimum = 1;
  int maximum = 10;
};

// The background pixel (0x00RRGGBB) of canvas pixel (u, v) inside the canvas before the heat
// map; mapPixel is the world map's pixel there.
std::uint32_t PlotSatBackgroundPixel(PlotSatView view, int v, int height, std::uint32_t mapPixel);

// The background of the whole control, row by row, top row first: black outside the canvas or
// without a map; the heat map laid over it.
struct PlotSatMapImage {
  std::span<const std::uint32_t> pixels;  // width x height, 0x00RRGGBB, empty when not loaded
  int width = 0;
  int height = 0;
};

void RenderPlotSatBackground(PlotSatView view, const PlotSatScreen& screen,
                             const PlotSatMapImage& map, const PlotSatHeatmap& heatmap,
                             std::span<std::uint32_t> out);
