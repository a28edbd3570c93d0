#include "viewer/setup_panel_texts.h"

#include "foundation/printf_text.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "viewer/viewer_info_panels.h"

void FillSetupPlateTexts(ViewerInfoPanels& panels, const ImgFrame* firstFrame,
                         const DisplayOrientation& display) {
  panels.plateScaleText = panels.cameraFov = panels.orientationText = "-----";
  panels.plateScale = 0.0;
  if (!FirstFramePlate(firstFrame)) return;
  if (const auto scale = GetPixelScale(*firstFrame)) {
    panels.plateScaleText = PrintfText("%.2f\"/px", *scale);
    panels.plateScale = *scale;
  }
  if (const auto field = GetImageFieldSize(*firstFrame))
    panels.cameraFov = PrintfText("%.1f x %.1f arcmin", field->width, field->height);
  panels.orientationText = PrintfText("[%.1f deg|ccd_flip=%i|img_flip_horz=%i|img_flip_vert=%i]",
                                      firstFrame->orientation(), firstFrame->flipped() ? 1 : 0,
                                      int{display.flipH}, int{display.flipV});
}
