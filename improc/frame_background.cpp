#include "improc/frame_background.h"

#include "imagemodel/img_frame.h"
#include "improc/background_samplers.h"

double GetBackgroundLevel(ImgFrame& frame) {
  if (frame.cachedBackground != 0.0) return frame.cachedBackground;
  const double level =
      EstimateBackgroundMedian(PixelFrame{frame.pixels(), frame.width(), frame.height()});
  frame.cachedBackground = level;
  frame.backgroundLevel = level;
  return level;
}
