#pragma once
// The median-residual map: the first frame divided into N x N cells, each coloured by the median
// astrometric residual of the report's catalog stars inside it, drawn in a square box.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astrometry/img_stats_report.h"

struct FrameSize {
  int width = 0;
  int height = 0;
};

// Where the map's data comes from: the first loaded frame and the image-statistics report.
struct ResidualMapSource {
  std::function<std::optional<FrameSize>()> firstFrameSize;  // none without loaded frames
  // Null without a report window.
  std::function<const std::vector<StarStatRecord>*()> records;
};

inline constexpr int kResidualMaxDivisions = 32;

struct ResidualMap {
  int boxWidth = 512;
  int boxHeight = 512;
  int plotWidth = 0;  // the part of the box with the frame's aspect ratio
  int plotHeight = 0;
  int divisions = 1;
  bool hovering = false;
  int hoverColumn = 0;
  int hoverRow = 0;
};

// A wide frame fills the box's width, a tall one its height; 0 x 0 without a frame.
void FitPlotArea(ResidualMap& map, std::optional<FrameSize> frame);

struct CellGeometry {
  int cellWidth = 0;
  int cellHeight = 0;
  int left = 0;  // offsets that centre the cells in the box
  int top = 0;
};

CellGeometry ResidualCellGeometry(const ResidualMap& map);

struct CellRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
};

CellRect ResidualCellRect(const ResidualMap& map, int column, int row);

struct CellMedian {
  double median = -1.0;  // -1 without samples
  int count = 0;
};

// maxRes of the records inside the cell's part of the frame with a peak SNR of at least 1.5.
CellMedian ResidualCellMedian(std::span<const StarStatRecord> records, FrameSize frame,
                              int divisions, int column, int row);

struct CellColor {
  int r = 0, g = 0, b = 0;
};

// 1 to 9 by the median in arcseconds; 0 (no data) below 5 samples.
int ResidualColorClass(const CellMedian& cell);
CellColor ResidualClassColor(int colorClass);

// The pointer at (x, y) in the box: updates the hovered cell; true when the map must be redrawn.
bool UpdateResidualHover(ResidualMap& map, int x, int y);

struct ResidualReadOut {
  std::string median = "---";
  std::string count = "0";
};

ResidualReadOut HoverReadOut(const ResidualMap& map, const ResidualMapSource& source);
