#include "foundation/window_spot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr PlacementRect kArea{0, 100, 1920, 1080};

PlacementRect At(int x, int y, int width, int height) {
  return {x, y, x + width, y + height};
}

bool Overlap(const PlacementRect& a, const PlacementRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool Inside(const PlacementRect& r, const PlacementRect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

TEST(WindowSpotTest, BesideItsOwnerAndOnTheScreen) {
  const struct {
    const char* name;
    PlacementRect owner;
    PlacementRect spot;
  } cases[] = {
      {"room on the right", At(0, 200, 1100, 700), At(1110, 200, 460, 420)},
      {"room on the left only", At(800, 200, 1100, 700), At(330, 200, 460, 420)},
      {"room on neither side: at the right edge", At(300, 200, 1400, 700), At(1460, 200, 460, 420)},
      {"low on the screen: lifted into it", At(0, 900, 1100, 150), At(1110, 660, 460, 420)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacementRect spot = BesideWindowSpot(kArea, c.owner, 460, 420, 10);
    EXPECT_EQ(spot, c.spot) << spot.left << "," << spot.top;
    EXPECT_TRUE(Inside(spot, kArea));
  }
}

TEST(WindowSpotTest, PlacesTried) {
  const PlacementRect viewer = At(1072, 100, 777, 600);
  const std::vector<PlacementRect> manager = {At(0, 100, 1072, 302)};
  const struct {
    const char* name;
    PlacementRect area;
    int width, height;
    std::vector<PlacementRect> keepClear, others;
    PlacementRect spot;
    std::vector<PlacementRect> heads = {};
    std::vector<PlacementRect> openers = {};
    std::vector<PlacementRect> openerHeads = {};
  } cases[] = {
      {"an empty screen: its top-left corner", kArea, 400, 300, {}, {}, At(0, 100, 400, 300)},
      {"beside the window already there", kArea, 777, 600, {}, manager, At(1072, 100, 777, 600)},
      {"below, when the side is taken", kArea, 1000, 420, {viewer}, manager, At(0, 402, 1000, 420)},
      {"larger than the screen: cut to it",
       At(0, 0, 800, 600),
       1000,
       700,
       {},
       {},
       At(0, 0, 800, 600)},
      {"no room: a place whose top-left is free",
       At(0, 0, 800, 600),
       400,
       300,
       {},
       {At(0, 0, 800, 600)},
       At(400, 0, 400, 300)},
      {"the viewer's cover counts before the others'",
       At(0, 0, 800, 600),
       400,
       300,
       {At(0, 0, 400, 600)},
       {At(400, 0, 400, 300)},
       At(400, 300, 400, 300)},
      {"no room: the heads of the open windows stay in sight",
       At(0, 0, 800, 600),
       500,
       240,
       {},
       {At(0, 0, 800, 300), At(0, 300, 800, 300)},
       At(0, 60, 500, 240),
       {At(0, 0, 800, 60), At(0, 300, 800, 60)}},
      {"no room: the window it was opened from stays in sight before the others' heads",
       At(0, 0, 800, 600),
       500,
       300,
       {},
       {At(0, 0, 800, 300), At(0, 300, 800, 300)},
       At(300, 300, 500, 300),
       {At(0, 0, 800, 60), At(0, 300, 800, 60)},
       {At(0, 0, 800, 300)}},
      {"no room off the window it was opened from: its head stays in sight before its frame",
       At(0, 0, 800, 600),
       500,
       300,
       {},
       {At(0, 100, 800, 500)},
       At(168, 168, 500, 300),
       {},
       {At(0, 100, 800, 500)},
       {At(0, 100, 800, 60)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindWindowSpot(c.area, c.width, c.height,
                             {c.keepClear, c.others, {}, c.heads, c.openers, c.openerHeads}),
              c.spot);
  }
}

// The run's windows in the order they open, on a common screen with the image manager at the
// top left: none covers the viewer, none shares a top-left point, all stay on the screen.
TEST(WindowSpotTest, ARunsWindowsStayOffTheViewer) {
  std::vector<PlacementRect> viewer, others = {At(0, 100, 1072, 302), At(1500, 930, 420, 150)};
  const struct {
    int width, height;
  } windows[] = {{777, 600}, {1000, 420}, {512, 300}, {700, 360}, {440, 330}};
  for (const auto& w : windows) {
    const PlacementRect spot = FindWindowSpot(kArea, w.width, w.height, {viewer, others});
    EXPECT_TRUE(Inside(spot, kArea));
    EXPECT_EQ(spot.right - spot.left, w.width);
    for (const PlacementRect& v : viewer) EXPECT_FALSE(Overlap(spot, v)) << w.width;
    for (const PlacementRect& o : others)
      EXPECT_FALSE(o.left == spot.left && o.top == spot.top) << w.width;
    (viewer.empty() ? viewer : others).push_back(spot);
  }
}

}  // namespace
