#pragma once
// Where a window with no remembered placement opens: inside the screen's work area, off the
// window the user is sent to look at, and off the other open windows where room allows.

#include <span>

#include "foundation/window_placement_file.h"

struct OpenWindowRects {
  std::span<const PlacementRect> keepClear;  // covered only when nothing else is left
  std::span<const PlacementRect> others;
  // The title bars of the open windows, and their heads: title bar, menu and list headings. Both
  // are covered only when nothing else is left but the windows to keep clear and the openers, so
  // that every covered window can still be raised, moved and read.
  std::span<const PlacementRect> titleBars = {};
  std::span<const PlacementRect> heads = {};
  // The windows the new one was opened from, nearest first: the user works in them, so their
  // whole frames count before the title bars, the nearest twice.
  std::span<const PlacementRect> openers = {};
  std::span<const PlacementRect> openerHeads = {};  // theirs, counted before their frames
};

// The new window's frame, cut to the area when larger. Places tried: the area's corners, the
// steps of a cascade from its top-left and each side of every open window and of every head,
// moved inside it. The least covered place wins, counted in turn over the windows to keep clear,
// the openers' heads, the openers, the title bars, the heads and the others, then top rows first
// and left first; a place whose top-left point an open window already has is taken only when no
// other is left.
PlacementRect FindWindowSpot(const PlacementRect& area, int width, int height,
                             const OpenWindowRects& open);

// A companion window's frame beside its owner's frame, gap apart, top edges level: on the right,
// else on the left when only there it has room, else as far right as the area allows; always
// inside the area.
PlacementRect BesideWindowSpot(const PlacementRect& area, const PlacementRect& owner, int width,
                               int height, int gap);
