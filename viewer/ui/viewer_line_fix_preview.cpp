#include "viewer/ui/viewer_line_fix_preview.h"

#include "imagemodel/img_frame.h"
#include "viewer/ui/img_viewer_dlg.h"

std::optional<PreviewFrame> ViewerLineFixPreview::ShownFrame() {
  const ImgFrame* frame = viewer_.FrameAt(viewer_.firstIndex);
  if (!frame || frame->pixels().empty()) return std::nullopt;
  const std::span<const std::uint16_t> pixels = frame->pixels();
  return PreviewFrame{{pixels.begin(), pixels.end()}, frame->width(), frame->height()};
}

void ViewerLineFixPreview::ShowZeroMotionImage(std::span<const std::uint16_t> pixels) {
  const ImgFrame* frame = viewer_.FrameAt(viewer_.firstIndex);
  if (!frame) return;
  viewer_.ShowPreview(pixels, frame->width(), frame->height());
}

void ViewerLineFixPreview::RevertPreview() {
  viewer_.ClearPreview();
}
