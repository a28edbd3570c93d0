/*
 * Holds two pixel copies for one frame, the state before an edit and the state a revert replaced,
 * with index -1 marking a copy as absent.
 */
#include "improc/region_undo_buffer.h"

#include <algorithm>

void RegionUndoBuffer::Snapshot(std::int32_t frameIndex, std::span<const std::uint16_t> pixels,
                                std::int32_t width, std::int32_t height) {
  // A new size also drops the redo copy, which would no longer fit.
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    saved_.assign(Size(), 0);
    redo_.clear();
    redoIndex_ = -1;
  }
  std::copy_n(pixels.begin(), std::min(pixels.size(), saved_.size()), saved_.begin());
  revertIndex_ = frameIndex;
}

bool RegionUndoBuffer::Revert(std::span<std::uint16_t> frame) {
  if (revertIndex_ == -1 || frame.size() < Size()) return false;
  // The present pixels must be kept before the next copy overwrites them.
  redo_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(Size()));
  redoIndex_ = revertIndex_;
  std::copy(saved_.begin(), saved_.end(), frame.begin());
  return true;
}

bool RegionUndoBuffer::Redo(std::span<std::uint16_t> frame) {
  if (redoIndex_ == -1 || frame.size() < Size() || redo_.size() != Size()) return false;
  std::copy(redo_.begin(), redo_.end(), frame.begin());
  return true;
}
