#pragma once
// One frame's pixels before the last region edit, and after the last revert, so that a change
// to the current frame alone can be reverted and redone.

#include <cstdint>
#include <span>
#include <vector>

class RegionUndoBuffer {
 public:
  // Keeps a copy of the frame's pixels as they are before a change.
  void Snapshot(std::int32_t frameIndex, std::span<const std::uint16_t> pixels, std::int32_t width,
                std::int32_t height);
  // Frame RevertIndex() back to its copy, its present state kept for Redo; false when nothing
  // was saved or the frame does not fit the copy.
  bool Revert(std::span<std::uint16_t> frame);
  // Frame RedoIndex() to its state before the last revert; false when there is none.
  bool Redo(std::span<std::uint16_t> frame);
  // After a new change nothing is left to redo.
  void ForgetRedo() { redoIndex_ = -1; }

  std::int32_t RevertIndex() const { return revertIndex_; }
  std::int32_t RedoIndex() const { return redoIndex_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

 private:
  std::size_t Size() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }

  std::int32_t width_ = -1, height_ = -1;
  std::int32_t redoIndex_ = -1, revertIndex_ = -1;
  std::vector<std::uint16_t> redo_;
  std::vector<std::uint16_t> saved_;
};
