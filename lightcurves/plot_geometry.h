#pragma once
// The lightcurve plot's geometry without drawing: grips and edges of its movable elements, the
// phase of a time, the view ranges of a point list, the magnitude ticks, and the times a phased
// target repeats at.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lightcurves/lightcurve_points.h"
#include "lightcurves/lightcurve_settings.h"

inline constexpr int kHitTolerance = 5;

struct ElementRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ElementRect&) const = default;
};

// Grip 0..7 clockwise from the top-left corner, -1 none.
int HitTestGrip(int x, int y, const ElementRect& r);
// The corner or edge within 5 px, numbered as the grips; -1 none.
int HitTestEdge(int x, int y, const ElementRect& r);
// The sides the grip moves (8 the whole rectangle) shifted by (dx, dy).
ElementRect ApplyGripDelta(ElementRect r, int grip, int dx, int dy);

enum LightcurvePlotMode : std::int32_t { kPlotRaw = 0, kPlotPhased = 1, kPlotSplit = 2 };

struct PhaseFold {
  std::int32_t mode = kPlotRaw;
  double period = 0.0;  // days
  double epoch = 0.0;
  double offset = 0.0;  // days
};
// Raw: x; phased: phase in [0, 1); split: folded onto [0, 0.5), secondHalf telling which half.
double PlotPhase(const PhaseFold& fold, double x, bool* secondHalf = nullptr);

struct LightcurveViewRanges {
  double xMin = 0, xMax = 0, yLow = 0, yHigh = 0;
};
// Time limits of the points (whole days from a span of one day on) and the magnitude range
// 1.1 times their span, at least 0.12 mag, around the middle magnitude.
LightcurveViewRanges ComputeViewRanges(const LightcurvePointList& points, bool raw);

struct MagnitudeTickInput {
  int plotTop = 0, plotBottom = 0;
  int labelHeight = 0;  // h
  int tickMargin = 10;  // m
  double yMin = 0, yMax = 0;
  bool centre = false;
  bool alternate = false;
  const LightcurveGraphSettings* graph = nullptr;
};

struct MagnitudeTicks {
  double spacing = 0;  // pixels between ticks
  double step = 0;
  double shownMin = 0, shownMax = 0;
  int count = 0;
  int pixelTop = 0, pixelBottom = 0;
  // c + j step for j = 0, -1, 1, .. -K, K.
  std::vector<double> Values() const;
};
MagnitudeTicks ComputeMagnitudeTicks(const MagnitudeTickInput& in);

// The text of a magnitude tick: relative to the middle c when centred; below 0.01 shown as 0.
std::string MagnitudeLabelText(const std::string& format, double value, bool centred, double c);

// Targets repeated at the period nearest each step from start to end (Julian Dates, step in
// minutes). An error text, and nothing added, for a period or step of 0 or less.
std::optional<std::string> ExpandPhaseTimestamps(const std::vector<double>& targets, double start,
                                                 double end, double stepMinutes, double period,
                                                 std::vector<double>& out);
