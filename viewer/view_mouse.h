#pragma once
// The view control's mouse state and the pure rules it follows: view-to-image conversion,
// panning steps, the selection box, wheel pacing and zoom steps.

#include <cstdint>
#include <optional>

#include "viewer/viewer_coordinates.h"

// A view pixel as a pixel of the transformed image (display coordinates).
FramePixel ViewToDisplayPixel(const ViewPlacement& view, std::int32_t px, std::int32_t py);
// A display point as a view pixel.
FramePixel DisplayToViewPixel(const ViewPlacement& view, PixelPosition display);

// The selection box in image coordinates; corners in drawing order.
struct SelectionBox {
  double cornerX[4] = {};
  double cornerY[4] = {};
  std::uint8_t complete = 0;
  std::uint8_t active = 0;
  double startX = 0, startY = 0, endX = 0, endY = 0;
};

void BeginSelectionBox(SelectionBox& box, double x, double y);
// Moves the end to (x, y) and puts the corners on whole pixels around start and end.
void ExtendSelectionBox(SelectionBox& box, double x, double y);
// A box without extent along an axis is widened by 3 on each side of that axis.
void CompleteSelectionBox(SelectionBox& box);

// Image pixels per view pixel when dragging: zoom / 32, capped at 8.
double PanDivisor(std::int32_t zoom);
// The pan of a drag by (dx, dy) view pixels; nothing until it exceeds one image pixel.
std::optional<FramePixel> PanStep(std::int32_t zoom, std::int32_t dx, std::int32_t dy);

// Wheel steps closer together than this are ignored.
inline constexpr std::int64_t kWheelIntervalMs = 15;
// The zoom-slider position after a wheel step, nothing at the end of the range.
std::optional<std::int32_t> WheelZoomPosition(std::int32_t position, std::int32_t min,
                                              std::int32_t max, std::int32_t delta);
// The list row a Ctrl + wheel step selects, wrapping at both ends.
std::int32_t WheelRow(std::int32_t current, std::int32_t rows, std::int32_t delta);

// Which marker a placement moves.
enum class DragMarker { kNone, kMarker1, kMarker2 };
// 0 for marker 1, 1 for marker 2.
inline int MarkerIndex(DragMarker marker) {
  return marker == DragMarker::kMarker2 ? 1 : 0;
}

// What a button-up during a marker placement does next.
enum class PlacementStep { kKeepMarker, kStartMarker2, kEnd };

// The drag state of the view control.
struct ViewMouse {
  SelectionBox box;
  DragMarker dragMarker = DragMarker::kNone;
  bool panned = false;
  std::int32_t dragCursorX = 0, dragCursorY = 0;
  double dragMarkerX = 0, dragMarkerY = 0;
  std::int32_t tailStage = 0;
  bool markerDragActive = false;
  bool mouseDown = false;
  std::int32_t lastMouseX = -1, lastMouseY = -1;
  std::int64_t lastWheelTime = INT64_MIN / 2;

  // False for a step within kWheelIntervalMs of the last accepted one; otherwise the step
  // is accepted and its time kept.
  bool AcceptWheel(std::int64_t nowMs);
  // The pan for a move to (x, y) while the button is down, nothing below one image pixel; a
  // pan becomes the new reference point and marks the drag as a pan.
  std::optional<FramePixel> DragTo(std::int32_t zoom, std::int32_t x, std::int32_t y);
  void ButtonDown(std::int32_t x, std::int32_t y);
  // The button-up of a marker placement: the next step, with the stage advanced.
  PlacementStep PlacementButtonUp();
  void ButtonUp();
};
