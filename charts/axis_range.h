#pragma once
// The axis range control's arithmetic: a sub-range [low, high] of [min, max] chosen with two
// thumbs on a ruled track. The window feeds it its size, the thumb size and the mouse.

#include <vector>

struct AxisRangeState {
  bool isHorizontal = true;
  double lowValue = -100.0, highValue = 100.0;
  double minValue = -100.0, maxValue = 100.0;
  bool lowGrabbed = false, highGrabbed = false;
  bool lowHighlighted = false, highHighlighted = false;
  bool leaveTrackingArmed = true;
  int thumbWidth = 0, thumbHeight = 0;
  int lowThumbX = 0, lowThumbY = 0, highThumbX = 0, highThumbY = 0;
  int trackX0 = 0, trackX1 = 0, trackY0 = 0, trackY1 = 0;
  int marginX = 6, marginY = 6;
};

struct RulerLine {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The ruler of a window of that size (lines 5 pixels apart), with the track's extent and both
// thumbs' corners stored in the state.
std::vector<RulerLine> LayOutAxisRange(AxisRangeState& s, int width, int height);

// Both edges included.
bool HitsLowThumb(const AxisRangeState& s, int x, int y);
bool HitsHighThumb(const AxisRangeState& s, int x, int y);

// Left button down: grabs the thumb under the point (where both are, the one with room to move).
void PressAxisRange(AxisRangeState& s, int x, int y);
// A mouse move: highlights, and moves and clamps a grabbed thumb. True when a thumb is grabbed,
// so the owner is to be told.
bool MoveAxisRange(AxisRangeState& s, int x, int y);
// Left button up: nothing grabbed or highlighted.
void ReleaseAxisRange(AxisRangeState& s);
// The mouse left the window: the highlight of a thumb not grabbed goes.
void LeaveAxisRange(AxisRangeState& s);
