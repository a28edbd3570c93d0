#include "viewer/poss_animation.h"

const std::array<std::string_view, 21> kPossModeNames = {
    "Disable",        "Difference",     "Transparent",   "Blink (100ms)", "Blink (200ms)",
    "Blink (300ms)",  "Blink (400ms)",  "Blink (500ms)", "Blink (750ms)", "Blink (1000ms)",
    "Blink (1500ms)", "Blink (2000ms)", "Fade (300ms)",  "Fade (600ms)",  "Fade (900ms)",
    "Fade (1200ms)",  "Fade (1500ms)",  "Fade (2250ms)", "Fade (3000ms)", "Fade (4500ms)",
    "Fade (6000ms)"};

namespace {

constexpr std::array<std::int32_t, 9> kPeriods = {100, 200, 300, 400, 500, 750, 1000, 1500, 2000};
constexpr std::int32_t kFirstBlink = 103;
constexpr std::int32_t kFirstFade = 112;

}  // namespace

std::int32_t SelectPossMode(std::int32_t mode, PossAnimation& animation) {
  if (mode >= kFirstBlink && mode < kFirstFade) {
    animation.fading = false;
    return kPeriods[static_cast<std::size_t>(mode - kFirstBlink)];
  }
  if (mode >= kFirstFade && mode < kFirstFade + static_cast<std::int32_t>(kPeriods.size())) {
    animation.fading = true;
    animation.transparency = 0.0;
    animation.fadeStep = 5.0 / kPeriods[static_cast<std::size_t>(mode - kFirstFade)] * 100.0;
    return kPossFadeTickMs;
  }
  return 0;
}

void StepPossAnimation(PossAnimation& animation) {
  if (!animation.fading) {
    animation.transparency = animation.transparency > 0.0 ? 0.0 : 100.0;
    return;
  }
  animation.transparency += animation.fadeStep;
  if (animation.transparency < 0.0) {
    animation.transparency = 0.0;
    animation.fadeStep = -animation.fadeStep;
  } else if (animation.transparency > 100.0) {
    animation.transparency = 100.0;
    animation.fadeStep = -animation.fadeStep;
  }
}
