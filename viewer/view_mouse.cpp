#include "viewer/view_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A zoom below 1 counts as 1x.
double Scale(const ViewPlacement& v) {
  return v.zoom > 0 ? v.zoom / 32.0 : 1.0;
}

std::int32_t Trunc(double v) {
  return static_cast<std::int32_t>(v);
}

std::int32_t Round(double v) {
  return Trunc(v + 0.5);
}

}  // namespace

FramePixel ViewToDisplayPixel(const ViewPlacement& v, std::int32_t px, std::int32_t py) {
  const double s = Scale(v);
  return {Trunc(Trunc(px / s) - (v.viewWidth / 2) / s) + v.centre.x,
          Trunc(Trunc(py / s) - (v.viewHeight / 2) / s) + v.centre.y};
}

FramePixel DisplayToViewPixel(const ViewPlacement& v, PixelPosition d) {
  const double s = Scale(v);
  return {Trunc((d.x - v.centre.x + (v.viewWidth / 2) / s) * s),
          Trunc((d.y - v.centre.y + (v.viewHeight / 2) / s) * s)};
}

void BeginSelectionBox(SelectionBox& box, double x, double y) {
  box = SelectionBox{};
  box.active = 1;
  box.startX = box.endX = x;
  box.startY = box.endY = y;
  ExtendSelectionBox(box, x, y);
}

void ExtendSelectionBox(SelectionBox& box, double x, double y) {
  box.endX = x;
  box.endY = y;
  const double minX = Round(std::min(box.startX, box.endX));
  const double maxX = Round(std::max(box.startX, box.endX));
  const double minY = Round(std::min(box.startY, box.endY));
  const double maxY = Round(std::max(box.startY, box.endY));
  const double xs[4] = {minX, maxX, maxX, minX};
  const double ys[4] = {minY, minY, maxY, maxY};
  std::copy(xs, xs + 4, box.cornerX);
  std::copy(ys, ys + 4, box.cornerY);
}

void CompleteSelectionBox(SelectionBox& box) {
  if (box.startX == box.endX) {
    box.endX += 3;
    box.startX -= 3;
  }
  if (box.startY == box.endY) {
    box.endY += 3;
    box.startY -= 3;
  }
  box.complete = 1;
}

double PanDivisor(std::int32_t zoom) {
  if (zoom <= 0) return 1.0;
  return zoom < 256 ? zoom / 32.0 : 8.0;
}

std::optional<FramePixel> PanStep(std::int32_t zoom, std::int32_t dx, std::int32_t dy) {
  const double d = PanDivisor(zoom);
  const FramePixel step{Trunc(dx / d), Trunc(dy / d)};
  if (std::abs(step.x) > 1 || std::abs(step.y) > 1) return step;
  return std::nullopt;
}

std::optional<std::int32_t> WheelZoomPosition(std::int32_t position, std::int32_t min,
                                              std::int32_t max, std::int32_t delta) {
  const std::int32_t next = delta > 0 ? position + 1 : position - 1;
  if (next > max || next < min) return std::nullopt;
  return next;
}

std::int32_t WheelRow(std::int32_t current, std::int32_t rows, std::int32_t delta) {
  if (rows <= 0) return 0;
  if (delta > 0) return current + 1 >= rows ? 0 : current + 1;
  return current - 1 < 0 ? rows - 1 : current - 1;
}

bool ViewMouse::AcceptWheel(std::int64_t nowMs) {
  if (nowMs - lastWheelTime < kWheelIntervalMs) return false;
  lastWheelTime = nowMs;
  return true;
}

std::optional<FramePixel> ViewMouse::DragTo(std::int32_t zoom, std::int32_t x, std::int32_t y) {
  if (!mouseDown) return std::nullopt;
  auto step = PanStep(zoom, x - lastMouseX, y - lastMouseY);
  if (!step) return std::nullopt;
  panned = true;
  lastMouseX = x;
  lastMouseY = y;
  return step;
}

void ViewMouse::ButtonDown(std::int32_t x, std::int32_t y) {
  panned = false;
  mouseDown = true;
  lastMouseX = x;
  lastMouseY = y;
}

PlacementStep ViewMouse::PlacementButtonUp() {
  if (panned) return PlacementStep::kKeepMarker;
  if (tailStage == 0) {
    tailStage = 1;
    return PlacementStep::kStartMarker2;
  }
  markerDragActive = false;
  tailStage = 0;
  dragMarker = DragMarker::kNone;
  return PlacementStep::kEnd;
}

void ViewMouse::ButtonUp() {
  if (box.active) CompleteSelectionBox(box);
  mouseDown = false;
  lastMouseX = -1;
}
