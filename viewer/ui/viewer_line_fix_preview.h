#pragma once
// The Line Fix window's preview on the image viewer: the frame at the viewer's first index in,
// the fixed pixels back as the zero-motion layer.

#include "improc/ui/line_fixer_preview.h"

class CImgViewerDlg;

class ViewerLineFixPreview : public LineFixerPreview {
 public:
  explicit ViewerLineFixPreview(CImgViewerDlg& viewer) : viewer_(viewer) {}

  std::optional<PreviewFrame> ShownFrame() override;
  void ShowZeroMotionImage(std::span<const std::uint16_t> pixels) override;
  void RevertPreview() override;

 private:
  CImgViewerDlg& viewer_;
};
