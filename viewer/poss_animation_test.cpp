#include "viewer/poss_animation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PossAnimationTest, ModesSetTimerOnePeriods) {
  struct Case {
    std::int32_t mode;
    std::int32_t period;
    bool fading;
    double step;
  };
  const Case cases[] = {
      {100, 0, false, 0.0},
      {101, 0, false, 0.0},
      {102, 0, false, 0.0},
      {103, 100, false, 0.0},
      {111, 2000, false, 0.0},
      {112, kPossFadeTickMs, true, 5.0},
      {113, kPossFadeTickMs, true, 2.5},
      {120, kPossFadeTickMs, true, 0.25},
  };
  for (const Case& c : cases) {
    PossAnimation a;
    EXPECT_EQ(SelectPossMode(c.mode, a), c.period) << kPossModeNames[c.mode - kPossFirstMode];
    EXPECT_EQ(a.fading, c.fading) << c.mode;
    if (c.fading) {
      EXPECT_DOUBLE_EQ(a.transparency, 0.0);
      EXPECT_DOUBLE_EQ(a.fadeStep, c.step);
    } else {
      EXPECT_DOUBLE_EQ(a.transparency, 50.0);
    }
  }
  EXPECT_EQ(kPossModeNames[12], "Fade (300ms)");
}

TEST(PossAnimationTest, FadeClimbsByItsStepAndTurnsAtTheEnds) {
  PossAnimation a;
  ASSERT_GT(SelectPossMode(112, a), 0);  // "Fade (300ms)"
  std::vector<double> seen;
  for (int tick = 0; tick < 44; ++tick) {
    StepPossAnimation(a);
    seen.push_back(a.transparency);
  }
  for (int tick = 0; tick < 20; ++tick) EXPECT_DOUBLE_EQ(seen[tick], 5.0 * (tick + 1));
  EXPECT_DOUBLE_EQ(seen[20], 100.0);  // past 100: held there and turned
  EXPECT_DOUBLE_EQ(seen[21], 95.0);
  EXPECT_DOUBLE_EQ(seen[40], 0.0);
  EXPECT_DOUBLE_EQ(seen[41], 0.0);  // below 0: held there and turned up
  EXPECT_DOUBLE_EQ(seen[42], 5.0);
}

TEST(PossAnimationTest, BlinkJumpsBetweenTheEnds) {
  PossAnimation a;
  a.transparency = 30.0;
  ASSERT_EQ(SelectPossMode(105, a), 300);
  StepPossAnimation(a);
  EXPECT_DOUBLE_EQ(a.transparency, 0.0);
  StepPossAnimation(a);
  EXPECT_DOUBLE_EQ(a.transparency, 100.0);
  StepPossAnimation(a);
  EXPECT_DOUBLE_EQ(a.transparency, 0.0);
}

}  // namespace
