#pragma once
// What the viewer's editing windows (Apply Background, Subtract Signal, Convolve, Calibration
// Kernel) use of the image viewer; the viewer implements it and outlives the windows.

#include <cstdint>
#include <span>

#include "improc/region_edits.h"

class RegionUndoBuffer;

class ViewerEditHost {
 public:
  virtual ~ViewerEditHost() = default;

  virtual std::int32_t CurrentFrameIndex() const = 0;
  // The region drawn in the view, and the region put back by Revert and Redo.
  virtual EditRegion SelectedRegion() const = 0;
  virtual void SetSelectedRegion(const EditRegion& region) = 0;
  virtual EditRegion& LastAppliedRegion() = 0;
  // The image manager's selection; true for every frame when nothing is selected.
  virtual bool IsFrameSelected(std::int32_t index) const = 0;
  virtual RegionUndoBuffer& UndoBuffer() = 0;
  // After frames' pixels changed: the device copy is rebuilt, then the view redrawn.
  virtual void FramesChanged() = 0;
  // A result shown as the zero-motion layer with its own levels.
  virtual void ShowZeroMotionImage(std::span<const std::uint16_t> pixels, std::int32_t width,
                                   std::int32_t height) = 0;
  // A result shown as the tracked layer with zero motion, blinking stopped.
  virtual void ShowTrackedImage(std::span<const std::uint16_t> pixels) = 0;
};
