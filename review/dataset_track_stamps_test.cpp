#include "review/dataset_track_stamps.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using review::StampLayout;

TEST(DatasetTrackStamps, SlotIndexByLayout) {
  struct Case {
    StampLayout stamp;
    int slot;
  };
  const Case cases[] = {
      {{false, 0, 0, 0}, 0},  {{false, 0, 1, 0}, 1},  {{false, 1, 0, 0}, 2}, {{false, 1, 1, 2}, 11},
      {{false, 0, 0, 3}, 12}, {{false, 1, 1, 3}, 15}, {{true, 0, 1, 0}, 0},  {{true, 0, 0, 4}, 4},
      {{true, 1, 0, 0}, 5},   {{true, 1, 1, 4}, 9},   {{true, 0, 0, 5}, -1}, {{false, 0, 0, 4}, -1},
      {{false, 2, 0, 0}, -1}, {{false, 0, 2, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(review::StampSlotIndex(c.stamp), c.slot)
        << c.stamp.fastTracker << " z" << c.stamp.zoom << " c" << c.stamp.combine << " f"
        << c.stamp.frame;
}

// Every file names its own slot; the names are the run's.
TEST(DatasetTrackStamps, FilesOfBothLayouts) {
  EXPECT_EQ(review::TrackFolder("/runs/orion_o", 7), "/runs/orion_o/tracks/t00006");
  const auto synthetic = review::TrackStampFiles("/d", false);
  ASSERT_EQ(synthetic.size(), 16u);
  EXPECT_EQ(synthetic[0].path, "/d/z02_s00.png");
  EXPECT_EQ(synthetic[3].path, "/d/z02_s00_mean.png");
  EXPECT_EQ(synthetic[6].path, "/d/z04_s00.png");
  EXPECT_EQ(synthetic[11].path, "/d/z04_s02_mean.png");
  EXPECT_EQ(synthetic[12].path, "/d/z02_full_stack.png");
  EXPECT_EQ(synthetic[15].path, "/d/z04_full_stack_mean.png");
  const auto fast = review::TrackStampFiles("/d", true);
  ASSERT_EQ(fast.size(), 10u);
  EXPECT_EQ(fast[0].path, "/d/z01_s00.png");
  EXPECT_EQ(fast[4].path, "/d/z01_s04.png");
  EXPECT_EQ(fast[9].path, "/d/z02_s04.png");
  for (bool isFast : {false, true}) {
    std::set<int> slots;
    for (const auto& f : review::TrackStampFiles("/d", isFast))
      slots.insert(review::StampSlotIndex({isFast, f.zoom, f.combine, f.frame}));
    EXPECT_EQ(slots.size(), isFast ? 10u : 16u);
    EXPECT_EQ(slots.count(-1), 0u);
  }
}

TEST(DatasetTrackStamps, FrameStepping) {
  struct Case {
    const char* what;
    int (*step)(int, int, int);
    int current, count, highest, next;
  };
  const Case cases[] = {
      {"animation 0", review::NextAnimationFrame, 0, 3, 3, 1},
      {"animation wraps before the full stack", review::NextAnimationFrame, 2, 3, 3, 0},
      {"animation stops at the highest loaded", review::NextAnimationFrame, 1, 5, 1, 0},
      {"next from the full stack", review::NextFrame, 3, 3, 3, 0},
      {"next 4 of 5", review::NextFrame, 4, 5, 4, 0},
      {"previous from 0 wraps", review::PreviousFrame, 0, 5, 4, 4},
      {"previous wraps to the highest loaded", review::PreviousFrame, 0, 5, 2, 2},
      {"previous from the full stack", review::PreviousFrame, 3, 3, 3, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step(c.current, c.count, c.highest), c.next) << c.what;
}

}  // namespace
