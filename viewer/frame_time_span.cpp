#include "viewer/frame_time_span.h"

#include "foundation/printf_text.h"

std::string FrameTimeSpanText(double firstStart, double lastStart, double firstExposure) {
  const double seconds = lastStart - firstStart + firstExposure;
  return PrintfText("%.3f sec (%.2f min)", seconds, seconds / 60.0);
}
