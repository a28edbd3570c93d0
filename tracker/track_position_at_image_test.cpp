#include "tracker/track_position_at_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TrackPositionAtImageTest, PositionOnAnImageOfTheSet) {
  std::vector<FrameSlot> slots(6);
  for (int k = 0; k < 6; ++k) slots[k].obsTime = 10.0 * k;
  const auto track = [](double rateX, double rateXEnd, double rateY) {
    TrackRecord t;
    t.X = 30;
    t.Y = 20;
    t.RateX = rateX;
    t.RateXEnd = rateXEnd;
    t.RateY = t.RateYEnd = rateY;
    return t;
  };
  const struct {
    const char* name;
    TrackRecord track;
    int frame, first, last, x, y;
  } cases[] = {
      {"no motion", track(1e9, 1e9, 1e9), 3, 3, 3, 30, 20},
      {"at one image", track(5, 5, 1e9), 2, 2, 2, 34, 20},
      {"moved to the middle of the set", track(5, 5, 1e9), 3, -1, -1, 41, 20},
      {"moved to the middle of a range", track(5, 5, -10), 0, 0, 2, 32, 19},
      {"speeding up", track(5, 2.5, 1e9), 4, 4, 4, 43, 20},
      {"rates not filled in", track(0, 0, 0), 4, 0, 5, 30, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FramePixel p = GetTrackPositionAtImage(c.track, slots, c.frame, c.first, c.last);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

}  // namespace
