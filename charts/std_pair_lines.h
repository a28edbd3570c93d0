#pragma once
// The standard-pair graph's lines: the spread of the residuals that places the two band lines
// beside the fitted line, and a line clipped to the y range and kept to the tick spans.

#include <optional>
#include <span>

#include "charts/graph_layout.h"

struct StdPairPoint {
  double x = 0.0, y = 0.0;
  bool used = true;  // neither excluded nor inactive
};

// The standard deviation of |slope x + intercept - y| over the used points (n - 1 below when
// more than one); 0 without any.
double StdPairSpread(std::span<const StdPairPoint> points, double slope, double intercept);

struct PixelSegment {
  GraphPixel a, b;
};
// y = slope x + intercept over the x range, its ends moved onto the y range where they leave
// it; none when either mapped end lies outside the tick spans.
std::optional<PixelSegment> ClippedPairLine(const GraphSettings& s, const GraphLayout& layout,
                                            double slope, double intercept);
