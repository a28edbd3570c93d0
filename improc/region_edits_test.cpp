/*
 * Exercises the noise fill, the frame scopes, the signal subtraction and the undo buffer on small
 * frames held in plain vectors. The generators have fixed seeds, but the fill's warm-up length
 * comes from std::rand, so noise is checked against bands many deviations wide and not against
 * exact values. Changed and Block turn frames and rectangles into pixel lists that can be compared
 * directly.
 */
#include "improc/region_edits.h"

#include <gtest/gtest.h>

#include "improc/region_undo_buffer.h"

namespace {

// Unequal sides make a mix-up of row and column show as a wrong set of pixels.
constexpr int kW = 32, kH = 30;
constexpr std::uint16_t kLevel = 7;

// The default level of 7 lies so far below the noise used here that a refilled pixel stands out.
std::vector<std::uint16_t> Flat(std::uint16_t value = kLevel) {
  return std::vector<std::uint16_t>(kW * kH, value);
}

// The pixels (x, y) that differ between two frames.
std::vector<std::pair<int, int>> Changed(const std::vector<std::uint16_t>& a,
                                         const std::vector<std::uint16_t>& b) {
  // Listed row by row, the order Block uses too, so the comparison does not depend on the column
  // order of the fill.
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (a[y * kW + x] != b[y * kW + x]) out.emplace_back(x, y);
  return out;
}

// Takes both x bounds before the y bounds, unlike EditRegion, which goes left, top, right, bottom.
// Upper bounds are excluded: (10, 13, 20, 22) gives 6 pixels.
std::vector<std::pair<int, int>> Block(int x0, int x1, int y0, int y1) {
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.emplace_back(x, y);
  return out;
}

TEST(RegionEdits, NoiseFillsTheColumnsAndRowsBeforeTheRegionsFarCorner) {
  struct Case {
    const char* name;
    EditRegion region;
    std::vector<std::pair<int, int>> changed;
  } cases[] = {
      {"3 x 2", {10, 20, 13, 22}, Block(10, 13, 20, 22)},
      {"no width", {10, 20, 10, 25}, {}},
      {"no height", {10, 20, 15, 20}, {}},
      {"clipped at the frame", {-2, 27, 2, 40}, Block(0, 2, 27, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint16_t> frame = Flat();
    // True is expected for the empty regions as well, since the result depends on the frame size
    // and the warm-up sum, not on how many pixels were written.
    EXPECT_TRUE(FillRegionWithNoise(std::mt19937(5), frame, kW, kH, c.region, 5000.0, 20.0));
    EXPECT_EQ(Changed(Flat(), frame), c.changed);
    for (auto [x, y] : c.changed) {
      // 200 either side of the mean is ten deviations.
      EXPECT_GT(frame[y * kW + x], 4800);
      EXPECT_LT(frame[y * kW + x], 5200);
    }
  }
}

TEST(RegionEdits, NoiseWhoseDrawsSumBelowOneLeavesTheFrame) {
  std::vector<std::uint16_t> frame = Flat();
  // With mean 0 and deviation 1e-9 even 1099 draws add up to something near 3e-8, far below 1.
  EXPECT_FALSE(FillRegionWithNoise(std::mt19937(5), frame, kW, kH, {0, 0, 8, 8}, 0.0, 1e-9));
  EXPECT_EQ(frame, Flat());
}

TEST(RegionEdits, ScopesReachTheCurrentTheSelectedOrEveryFrame) {
  const auto odd = [](std::int32_t k) { return k % 2 == 1; };
  const auto every = [](std::int32_t) { return true; };
  EXPECT_EQ(FramesInScope(0, 4, 2, odd), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(FramesInScope(1, 4, 2, odd), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(FramesInScope(1, 3, 0, every), (std::vector<std::int32_t>{0, 1, 2}));
  // Scope 2 does not consult the predicate, so the even frames are in the list too.
  EXPECT_EQ(FramesInScope(2, 3, 0, odd), (std::vector<std::int32_t>{0, 1, 2}));
  // Frame 5 does not exist among 3, which gives an empty list and not an error.
  EXPECT_TRUE(FramesInScope(0, 3, 5, odd).empty());
}

TEST(RegionEdits, SignalIsTakenOffBrightPixelsAndFaintOnesBecomeNoise) {
  std::vector<std::uint16_t> median = Flat(1000), spread = Flat(40);
  median[5 * kW + 5] = 9000;  // a star in the median stack
  std::vector<std::uint16_t> frame = Flat(1000);
  frame[5 * kW + 5] = 9100;
  frame[6 * kW + 5] = 1100;  // faint: below the upper threshold
  const SignalModel model{median, spread, 1.0, 0.25, 900.0, 1200.0};
  // The region is one column wide and two rows high: the star at row 5 and the faint pixel at row
  // 6.
  SubtractSignalPixels(std::mt19937(3), model, frame, kW, kH, {5, 5, 6, 7}, 1000.0, 10.0);
  const std::uint16_t star = frame[5 * kW + 5], faint = frame[6 * kW + 5];
  // 9100 - (9000 + 10 - (g + 10)): back near the background.
  EXPECT_GT(star, 1050);
  // The result is 100 + g, about 1100, so the band is five deviations each way.
  EXPECT_LT(star, 1150);
  EXPECT_GT(faint, 950);
  EXPECT_LT(faint, 1050);
  EXPECT_EQ(Changed(Flat(1000), frame).size(), 2u);
}

TEST(RegionEdits, AStarRemovedBelowTheLowerThresholdBecomesNoise) {
  std::vector<std::uint16_t> median = Flat(1000), spread = Flat(0);
  median[0] = 30000;  // the model takes off more than the pixel holds
  std::vector<std::uint16_t> frame = Flat(1000);
  frame[0] = 2000;
  const SignalModel model{median, spread, 1.0, 0.25, 900.0, 1200.0};
  // 2000 is above the upper threshold, so the model is applied: about 28990 comes off, the result
  // falls below 900 and a fresh draw replaces it.
  SubtractSignalPixels(std::mt19937(3), model, frame, kW, kH, {0, 0, 1, 1}, 1000.0, 10.0);
  EXPECT_GT(frame[0], 950);
  EXPECT_LT(frame[0], 1050);
}

TEST(RegionUndoBuffer, RevertRestoresBitForBitAndRedoBringsTheChangeBack) {
  const std::vector<std::uint16_t> before = [] {
    std::vector<std::uint16_t> f = Flat();
    // The largest value is 959 * 37 = 35483, which fits 16 bits, so each pixel has its own value
    // and a misplaced one would show.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint16_t>(i * 37);
    return f;
  }();
  std::vector<std::uint16_t> frame = before;
  RegionUndoBuffer undo;
  EXPECT_FALSE(undo.Revert(frame));
  EXPECT_FALSE(undo.Redo(frame));
  // The snapshot has to come before the edit, as it is the state that Revert brings back.
  undo.Snapshot(3, frame, kW, kH);
  EXPECT_EQ(undo.RevertIndex(), 3);
  ASSERT_TRUE(FillRegionWithNoise(std::mt19937(1), frame, kW, kH, {1, 1, 9, 9}, 800.0, 30.0));
  const std::vector<std::uint16_t> after = frame;
  ASSERT_NE(after, before);
  EXPECT_FALSE(undo.Redo(frame));  // nothing reverted yet

  ASSERT_TRUE(undo.Revert(frame));
  EXPECT_EQ(frame, before);
  EXPECT_EQ(undo.RedoIndex(), 3);
  ASSERT_TRUE(undo.Redo(frame));
  EXPECT_EQ(frame, after);
  // A revert does not use up the snapshot, so it works again after a redo.
  ASSERT_TRUE(undo.Revert(frame));
  EXPECT_EQ(frame, before);

  undo.ForgetRedo();
  EXPECT_FALSE(undo.Redo(frame));
  EXPECT_EQ(frame, before);
}

}  // namespace
