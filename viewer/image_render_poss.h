#pragma once
// The sky-survey image blended over the view's rows.

#include <cstdint>
#include <span>

inline constexpr std::int32_t kPossDisabled = 100;
inline constexpr std::int32_t kPossDifference = 101;

// Slot 0 of the sky-survey window, read while its overlay lock is held.
struct PossOverlay {
  std::span<const std::uint16_t> pixels;  // empty: the slot holds no image
  std::int32_t width = 0;
  std::int32_t height = 0;
  double backgroundMean = 0.0;
  double backgroundDeviation = 0.0;
  // The request centre on the reference frame after the forward display transform, and on the
  // survey image.
  double displayRefX = 0.0;
  double displayRefY = 0.0;
  double possRefX = 0.0;
  double possRefY = 0.0;
  double scale = 1.0;
  double rotationDegrees = 0.0;
  double shiftX = 0.0;
  double shiftY = 0.0;
  double transparency = 0.0;  // percent
  bool flipped = false;
  std::int32_t overlayMode = kPossDisabled;

  bool Active() const {
    return overlayMode != kPossDisabled && width > 0 && height > 0 &&
           pixels.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};
