#pragma once
// What the Line Fix window needs of the image viewer for its preview.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PreviewFrame {
  std::vector<std::uint16_t> pixels;  // width x height, row by row
  int width = 0;
  int height = 0;
};

class LineFixerPreview {
 public:
  virtual ~LineFixerPreview() = default;
  // The frame the viewer shows, or nothing.
  virtual std::optional<PreviewFrame> ShownFrame() = 0;
  // Shows pixels (of the shown frame's size) as the zero-motion layer.
  virtual void ShowZeroMotionImage(std::span<const std::uint16_t> pixels) = 0;
  // Drops the preview and redraws the frame.
  virtual void RevertPreview() = 0;
};
