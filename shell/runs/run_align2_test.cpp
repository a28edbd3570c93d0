// The alignment run step around the star-match engine: the reference moved into the first slot
// and back, with what the engine did to each frame.

#include <gtest/gtest.h>

#include <random>

#include "shell/runs/solved_frames_run.h"

namespace {

using namespace varnu::test;

// Side length of the square frames. Field keeps its stars 40 pixels inside it.
constexpr int kSize = 512;

// The position generator is always seeded with 3, so every frame with stars has the same 60 stars
// at the same places and can be matched. The seed argument only reaches StarField. Amplitudes fall
// from 4300 to about 660, which gives the stars a clear brightness order.
TestFrame Field(bool withStars, unsigned seed) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> position(40.0, kSize - 40.0);
  std::vector<TestStar> stars;
  for (int i = 0; withStars && i < 60; ++i)
    stars.push_back({position(random), position(random), 4000.0 * std::pow(0.96, i) + 300.0});
  return StarField(kSize, kSize, stars, seed);
}

// Frames with or without stars, the third one the command line's reference.
struct ReferenceRun : SolvedFramesRun {
  explicit ReferenceRun(std::initializer_list<bool> stars) : SolvedFramesRun(kSize, kSize, false) {
    unsigned seed = 1;
    for (bool s : stars) Add(Field(s, seed++), std::nullopt);
    EXPECT_TRUE(LoadRunFrames());
    main.alignRequest.requestActive = true;
    // Counted from zero, so the third flag of the list describes the reference and the list needs
    // at least three entries.
    main.alignRequest.refIndexOverride = 2;
    main.alignRequest.methodOverride = 0;
    main.alignRequest.interpolationOverride = 0;
    main.alignRequest.threadsOverride = 1;
    main.alignRequest.distortionOverride = 0;
  }
  bool Run() {
    bool result = false;
    OnRunThread([&] { result = main.RunAlign2(false); });
    return result;
  }
};

TEST(RunAlign2Test, AFailedReferenceLeavesEveryFrameInItsSlot) {
  ReferenceRun run({true, true, false});
  // Copied before the run, because a run that fails must also undo the move of the reference into
  // slot 0.
  const std::vector<std::vector<std::uint16_t>> before = {run.Pixels(0), run.Pixels(1),
                                                          run.Pixels(2)};
  EXPECT_FALSE(run.Run());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(run.Pixels(k), before[std::size_t(k)]) << k;
}

TEST(RunAlign2Test, TheFrameThatFailedIsTheOneLeftUnsaved) {
  ReferenceRun run({false, true, true});
  const auto first = run.Pixels(0);
  EXPECT_TRUE(run.Run());
  // Frame 0 sits in the very slot the reference borrows. Its cleared flag must therefore travel
  // with it and end up in slot 0 again, not in slot 2.
  EXPECT_FALSE(run.main.runFrames[0]->savingEnabled);
  EXPECT_TRUE(run.main.runFrames[1]->savingEnabled);
  EXPECT_TRUE(run.main.runFrames[2]->savingEnabled);
  EXPECT_EQ(run.Pixels(0), first);
}

}  // namespace
