#include "viewer/gif_capture_timing.h"

std::optional<std::int32_t> GifCaptureTiming::Tick(std::int64_t nowMs) {
  if (!lastFrameMs) {
    lastFrameMs = nowMs;
    return std::nullopt;
  }
  const std::int64_t gap = nowMs - *lastFrameMs;
  if (gap < kGifMinFrameGapMs) return std::nullopt;
  lastFrameMs = nowMs;
  return static_cast<std::int32_t>(gap / 10);
}
