#include "review/post_run_chain.h"

#include <gtest/gtest.h>

#include "tracker/tracker_settings.h"

namespace {

using review::ChainAction;

TEST(PostRunChainTest, StepsFollowTheCompletionSettings) {
  // Completion switches: confidence, known objects, save.
  struct Switches {
    bool confidence, match, save;
  };
  const struct {
    const char* name;
    int step;
    review::PostRunChainState state;
    Switches on;
    ChainAction action;
    int post;
  } cases[] = {
      {"flag clear", 100, {false, 3, false}, {true, true, true}, ChainAction::kNothing, 0},
      {"flag clear, end step", 500, {false, 3, false}, {}, ChainAction::kNothing, 0},
      {"confidence on",
       100,
       {true, 3, false},
       {true, false, false},
       ChainAction::kComputeConfidence,
       0},
      {"confidence off", 100, {true, 3, false}, {false, true, true}, ChainAction::kNothing, 200},
      {"confidence on, track file loaded",
       100,
       {true, 10, false},
       {true, false, false},
       ChainAction::kNothing,
       200},
      {"track-file job computes", 100, {true, 10, true}, {}, ChainAction::kComputeConfidence, 0},
      {"match on", 200, {true, 3, false}, {false, true, false}, ChainAction::kMatchKnownObjects, 0},
      {"match off", 200, {true, 3, false}, {true, false, true}, ChainAction::kNothing, 400},
      {"track-file job matches", 200, {true, 3, true}, {}, ChainAction::kMatchKnownObjects, 0},
      {"after matching", 300, {true, 3, false}, {true, true, true}, ChainAction::kNothing, 400},
      {"after matching in a job", 300, {true, 3, true}, {}, ChainAction::kFinishTrackFileJob, 0},
      {"save on",
       400,
       {true, 3, false},
       {false, false, true},
       ChainAction::kSaveTimestampedTracks,
       500},
      {"save on, track file loaded",
       400,
       {true, 10, false},
       {false, false, true},
       ChainAction::kNothing,
       500},
      {"save off", 400, {true, 3, false}, {true, true, false}, ChainAction::kNothing, 500},
      {"end", 500, {true, 3, false}, {true, true, true}, ChainAction::kEndChain, 0},
      {"unknown step", 250, {true, 3, false}, {true, true, true}, ChainAction::kEndChain, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackerSettings completion;
    completion.autoComputeConfidence = c.on.confidence;
    completion.autoMatchKnownObjects = c.on.match;
    completion.autoSaveTracks = c.on.save;
    const review::ChainStep step = review::DecideChainStep(c.step, c.state, completion);
    EXPECT_EQ(step.action, c.action);
    EXPECT_EQ(step.post, c.post);
  }
}

TEST(PostRunChainTest, TimestampedNameIsTheUtcTime) {
  // 2026-03-04 05:06:07 UTC
  EXPECT_EQ(review::TimestampedTrackPath("/data/set", 1772600767),
            "/data/set/tracks_20260304_050607.trk");
}

}  // namespace
