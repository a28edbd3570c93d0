#pragma once
// The overlay modes of the sky-survey window and the stepping of timer 1: blinking jumps the
// transparency between 0 and 100, fading moves it by a step every 5 ms and turns at the ends.

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::int32_t kPossFirstMode = 100;
inline constexpr std::int32_t kPossTransparent = 102;
inline constexpr std::int32_t kPossFadeTickMs = 5;

// The mode combo's entries, mode = index + 100.
extern const std::array<std::string_view, 21> kPossModeNames;

struct PossAnimation {
  double transparency = 50.0;  // percent of the current image
  double fadeStep = 0.0;       // percent per tick, signed
  bool fading = false;
};

// Applies a chosen mode to the animation; returns timer 1's period in milliseconds, 0 when the
// timer stops (Disable, Difference, Transparent).
std::int32_t SelectPossMode(std::int32_t mode, PossAnimation& animation);

// One tick of timer 1.
void StepPossAnimation(PossAnimation& animation);
