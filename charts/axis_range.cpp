/*
 * Turns a window size into ruler lines, a track and two thumb corners, and turns mouse positions
 * back into a low and a high value. All of it works on one AxisRangeState that the caller owns.
 * LayOutAxisRange has to run before the mouse functions, because hit tests and drags read the
 * corners and the track it stores. A drag changes only the values, so the layout must run again
 * before the thumbs' corners follow them.
 */
#include "charts/axis_range.h"

#include <cmath>

namespace {

constexpr int kRulerStep = 5;

// Gives the thumb's leading corner, set back by half its size so that its middle marks the value.
// With span 195, a value at a quarter of the range, half 5 and origin 6, 48.75 is cut to 48 and
// the result is 49. An empty range puts the thumb at the track's start.
int ThumbAt(int span, double value, const AxisRangeState& s, int half, int origin) {
  const double f =
      s.maxValue != s.minValue ? (value - s.minValue) / (s.maxValue - s.minValue) : 0.0;
  return static_cast<int>(span * f) - half + origin;
}

bool Hits(int tx, int ty, int w, int h, int x, int y) {
  return tx <= x && x <= tx + w && ty <= y && y <= ty + h;
}

// Counts the line at the margin plus one for each whole step that fits: extent 211 with margin 6
// leaves 199 pixels, 39 steps and so 40 lines.
int RulerCount(int extent, int margin) {
  return 1 - static_cast<int>((extent - 2 * margin) / -static_cast<double>(kRulerStep));
}

}  // namespace

std::vector<RulerLine> LayOutAxisRange(AxisRangeState& s, int width, int height) {
  std::vector<RulerLine> lines;
  if (s.isHorizontal) {
    s.trackY0 = s.marginY;
    s.trackY1 = height - s.marginY;
    s.trackX0 = s.marginX;
    for (int k = 0; k < RulerCount(width, s.marginX); ++k) {
      const int x = s.marginX + kRulerStep * k;
      lines.push_back({x, s.marginY, x, height - s.marginY});
      // The track ends at the last line rather than at the far margin, so width 211 gives 201 and
      // not 205, and the maximum falls on a line.
      s.trackX1 = x;
    }
    const int span = s.trackX1 - s.trackX0;
    s.lowThumbX = ThumbAt(span, s.lowValue, s, s.thumbWidth / 2, s.trackX0);
    s.highThumbX = ThumbAt(span, s.highValue, s, s.thumbWidth / 2, s.trackX0);
    s.lowThumbY = s.highThumbY = static_cast<int>(height * 0.5) - s.thumbHeight / 2 + s.marginY;
  } else {
    s.trackX0 = s.marginX;
    s.trackX1 = width - s.marginX;
    s.trackY0 = s.marginY;
    for (int k = 0; k < RulerCount(height, s.marginY); ++k) {
      const int y = s.marginY + kRulerStep * k;
      lines.push_back({s.marginX, y, width - s.marginX, y});
      s.trackY1 = y;
    }
    const int span = s.trackY1 - s.trackY0;
    s.lowThumbX = s.highThumbX = static_cast<int>(width * 0.5) - s.thumbWidth / 2 + s.marginX;
    s.lowThumbY = ThumbAt(span, s.lowValue, s, s.thumbHeight / 2, s.trackY0);
    s.highThumbY = ThumbAt(span, s.highValue, s, s.thumbHeight / 2, s.trackY0);
  }
  return lines;
}

bool HitsLowThumb(const AxisRangeState& s, int x, int y) {
  return Hits(s.lowThumbX, s.lowThumbY, s.thumbWidth, s.thumbHeight, x, y);
}

bool HitsHighThumb(const AxisRangeState& s, int x, int y) {
  return Hits(s.highThumbX, s.highThumbY, s.thumbWidth, s.thumbHeight, x, y);
}

void PressAxisRange(AxisRangeState& s, int x, int y) {
  s.lowGrabbed = HitsLowThumb(s, x, y);
  s.highGrabbed = HitsHighThumb(s, x, y);
  if (s.lowGrabbed && s.highGrabbed) {
    // The thumb farther from its own end of the range wins. With both at 90 in 0 to 100, 90 > 10
    // grabs the low one; a tie goes to the high one.
    const bool low = std::fabs(s.minValue - s.lowValue) > std::fabs(s.maxValue - s.highValue);
    s.lowGrabbed = low;
    s.highGrabbed = !low;
  }
}

bool MoveAxisRange(AxisRangeState& s, int x, int y) {
  // Highlights are refreshed before the early return, so hovering works without a grab, and a
  // grabbed thumb stays lit when the pointer slips off it.
  s.lowHighlighted = s.lowGrabbed || HitsLowThumb(s, x, y);
  s.highHighlighted = s.highGrabbed || HitsHighThumb(s, x, y);
  if (!s.lowGrabbed && !s.highGrabbed) return false;
  const int p = s.isHorizontal ? x : y;
  const int a = s.isHorizontal ? s.trackX0 : s.trackY0;
  const int b = s.isHorizontal ? s.trackX1 : s.trackY1;
  // The inverse of the thumb placement: on a track from 6 to 201, x = 45 is 39 of 195 pixels, or
  // 20 in a range of 0 to 100. A track without length yields the minimum.
  const double v =
      b != a ? static_cast<double>(p - a) / (b - a) * (s.maxValue - s.minValue) + s.minValue
             : s.minValue;
  if (s.lowGrabbed) {
    s.lowValue = v;
    if (s.lowValue < s.minValue) s.lowValue = s.minValue;
    // Each thumb stops at the other one, which keeps low <= high throughout a drag.
    if (s.lowValue > s.highValue) s.lowValue = s.highValue;
  }
  if (s.highGrabbed) {
    s.highValue = v;
    if (s.highValue > s.maxValue) s.highValue = s.maxValue;
    if (s.highValue < s.lowValue) s.highValue = s.lowValue;
  }
  return true;
}

void ReleaseAxisRange(AxisRangeState& s) {
  s.lowGrabbed = s.highGrabbed = false;
  s.lowHighlighted = s.highHighlighted = false;
}

void LeaveAxisRange(AxisRangeState& s) {
  if (!s.lowGrabbed) s.lowHighlighted = false;
  if (!s.highGrabbed) s.highHighlighted = false;
  s.leaveTrackingArmed = true;
}
