#pragma once
// When the viewer's GIF recording takes a frame at a redraw, and the frame's delay.

#include <cstdint>
#include <optional>

inline constexpr std::int64_t kGifMinFrameGapMs = 30;

struct GifCaptureTiming {
  // Steady-clock milliseconds of the last frame; none before the first redraw of a recording.
  std::optional<std::int64_t> lastFrameMs;

  // The delay (hundredths of a second) of a frame due at nowMs; nothing when no frame is due.
  // The first redraw only starts the clock.
  std::optional<std::int32_t> Tick(std::int64_t nowMs);
};
