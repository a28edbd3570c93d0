#include "viewer/ui/viewer_shown_image.h"

#include "imagemodel/img_frame.h"
#include "improc/frame_background.h"
#include "viewer/measurement_pixels.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

std::vector<std::uint16_t> Copy(const PixelFrame& frame) {
  return {frame.pixels.begin(), frame.pixels.end()};
}

}  // namespace

std::optional<ShownImage> ShownImageOf(const CImgViewerDlg& viewer) {
  ImgFrame* first = viewer.FrameAt(0);
  const ImgFrame* current = viewer.FrameAt(viewer.firstIndex);
  const std::span<const std::uint16_t> pixels = viewer.ShownPixelsNow();
  if (!first || !current || pixels.empty()) return std::nullopt;
  const PixelFrame frame{pixels, current->width(), current->height()};
  const MeasurementPixels m = ChooseMeasurementPixels(viewer.layers, viewer.settings.viewLayer,
                                                      frame, GetBackgroundLevel(*first));
  ShownImage shown;
  shown.measured = Copy(m.measured);
  shown.second = Copy(m.second);
  shown.zeroMotion = Copy(m.zeroMotion);
  shown.width = frame.width;
  shown.height = frame.height;
  shown.background = m.background;
  shown.frameIndex = viewer.firstIndex;
  shown.plainFrame =
      ChooseShownPixels(viewer.layers, viewer.settings.viewLayer, current->pixels()).plainFrame;
  shown.blinking = viewer.layers.blinking && !viewer.layers.blinkPixels.empty();
  return shown;
}
