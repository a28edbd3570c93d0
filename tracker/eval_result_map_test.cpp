/*
 * Checks the map's cell arithmetic, its colour bands and its handling of a list of steps. Expected
 * cells are optional, so the cell tables also cover input that must give no cell. The colours are
 * written out again here, so a changed band table fails the tests.
 */
#include "tracker/eval_result_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ThresholdStepResult Step(int sensitivity, int granularity, double percent, double timeMs) {
  ThresholdStepResult s;
  s.sensitivity = sensitivity;
  s.granularity = granularity;
  s.percentDetected = percent;
  s.timeMs = timeMs;
  return s;
}

// 104 and 4 are cut to 100 and 0 and stay in the last cell, while a sensitivity of 105 would need
// column 21 and a granularity of 105 row -1.
TEST(EvalResultMapTest, StepsFallIntoTheCellOfTheirMultiplesOfFive) {
  const struct {
    int sensitivity, granularity;
    std::optional<EvalMapCellIndex> cell;
  } cases[] = {
      {12, 67, EvalMapCellIndex{2, 7}},  // sensitivity 10, granularity 65
      {0, 100, EvalMapCellIndex{0, 0}},
      {100, 0, EvalMapCellIndex{20, 20}},
      {104, 4, EvalMapCellIndex{20, 20}},
      {105, 50, std::nullopt},
      {50, 105, std::nullopt},
      {-7, 50, std::nullopt},
      {50, -7, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sensitivity << "," << c.granularity);
    const auto cell = CellOfStep(c.sensitivity, c.granularity);
    ASSERT_EQ(cell.has_value(), c.cell.has_value());
    // The assertion above makes sure that both cells are set or both are empty, so the expected
    // one can be read after this line.
    if (!cell) continue;
    EXPECT_EQ(*cell, *c.cell);
  }
  EXPECT_EQ(CellSensitivity({2, 7}), 10);
  EXPECT_EQ(CellGranularity({2, 7}), 65);
}

// The grid covers x from 70 to 405 and y from 40 to 375, as 21 cells of 16 pixels make 336; the
// points lie on both sides of these edges.
TEST(EvalResultMapTest, PointsOutsideTheGridHoverNoCell) {
  const struct {
    int x, y;
    std::optional<EvalMapCellIndex> cell;
  } cases[] = {
      {70, 40, EvalMapCellIndex{0, 0}}, {85, 55, EvalMapCellIndex{0, 0}},
      {86, 40, EvalMapCellIndex{1, 0}}, {405, 375, EvalMapCellIndex{20, 20}},
      {69, 40, std::nullopt},           {60, 50, std::nullopt},
      {80, 39, std::nullopt},           {406, 100, std::nullopt},
      {100, 376, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const auto cell = CellAtPoint(c.x, c.y);
    ASSERT_EQ(cell.has_value(), c.cell.has_value());
    if (!cell) continue;
    EXPECT_EQ(*cell, *c.cell);
  }
}

// A band is 100 / 16 = 6.25 wide, and an edge belongs to the band above it. The width is exact in
// binary, so the edges can be tested without a tolerance.
TEST(EvalResultMapTest, DetectionBandsChangeAtTheirLowerEdges) {
  const struct {
    double percent;
    std::uint32_t color;
  } cases[] = {
      {-1.0, 0x5959FF}, {0.0, 0x5959FF},     {6.2499, 0x5959FF}, {6.25, 0x687BFD},
      {12.5, 0x709AFC}, {18.75, 0x79B7FB},   {25.0, 0x83CAFA},   {31.25, 0x8ED3F9},
      {37.5, 0x8FE0F8}, {43.75, 0x91EAF7},   {50.0, 0x95F2EE},   {56.25, 0x93F4DC},
      {62.5, 0x8FF8CB}, {68.75, 0x92F5B7},   {75.0, 0x99F295},   {81.25, 0x18F534},
      {87.5, 0xA7F426}, {93.7499, 0xA7F426}, {93.75, 0xDAFAA5},  {100.0, 0xDAFAA5},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectionBandColor(c.percent), c.color) << c.percent;
}

// 0.0 gets the last colour and 0.5 the first, because zero stands for a missing time and not for a
// small factor.
TEST(EvalResultMapTest, TimeFactorBands) {
  const struct {
    double factor;
    std::uint32_t color;
  } cases[] = {
      {0.0, 0xDAFAA5},  {0.5, 0x5959FF},  {1.0, 0x5959FF},  {1.4999, 0x5959FF}, {1.5, 0x687BFD},
      {2.0, 0x709AFC},  {3.0, 0x79B7FB},  {6.0, 0x83CAFA},  {8.0, 0x8ED3F9},    {10.0, 0x8FE0F8},
      {15.0, 0x91EAF7}, {20.0, 0x95F2EE}, {25.0, 0x93F4DC}, {30.0, 0x8FF8CB},   {35.0, 0x92F5B7},
      {40.0, 0x99F295}, {50.0, 0x18F534}, {75.0, 0xA7F426}, {99.99, 0xA7F426},  {100.0, 0xDAFAA5},
      {1e6, 0xDAFAA5},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeFactorColor(c.factor), c.color) << c.factor;
}

TEST(EvalResultMapTest, FirstStepOfACellIsShownWithItsTimeFactor) {
  EvalResultMap map;
  const std::vector<ThresholdStepResult> steps = {
      Step(12, 67, 90.0, 400.0),  // cell (10, 65)
      Step(14, 65, 10.0, 100.0),  // same cell: not shown
      Step(0, 20, 50.0, 100.0),   // 4x as fast as the slowest shown step
      Step(5, 40, 20.0, 0.0),     // no time
  };
  map.SetSteps(steps);
  const EvalMapCell& first = map.At({2, 7});
  ASSERT_TRUE(first.filled);
  EXPECT_EQ(first.step.sensitivity, 12);
  EXPECT_EQ(first.step.percentDetected, 90.0);
  EXPECT_EQ(first.timeFactor, 1.0);
  // 90 % is below 93.75 and so in the last band but one; as the slowest cell it has factor 1 and
  // the first time colour.
  EXPECT_EQ(map.ColorOf({2, 7}, 0), 0xA7F426u);
  EXPECT_EQ(map.ColorOf({2, 7}, 1), 0x5959FFu);

  const EvalMapCell& fast = map.At({0, 16});
  ASSERT_TRUE(fast.filled);
  // 400 / 100 = 4, which is not below the bound 3 but below 6, hence the fourth colour.
  EXPECT_EQ(fast.timeFactor, 4.0);
  EXPECT_EQ(map.ColorOf({0, 16}, 1), 0x79B7FBu);
  EXPECT_EQ(HoverText(fast), "[S=0,G=20,D=50%,T=100ms (4.0X)]");

  const EvalMapCell& untimed = map.At({1, 12});
  ASSERT_TRUE(untimed.filled);
  EXPECT_EQ(untimed.timeFactor, 0.0);
  EXPECT_EQ(map.ColorOf({1, 12}, 1), 0xDAFAA5u);

  EXPECT_FALSE(map.At({3, 3}).filled);
  EXPECT_EQ(map.ColorOf({3, 3}, 0), 0x808080u);
  EXPECT_EQ(map.ColorOf({3, 3}, 1), 0x808080u);
  EXPECT_EQ(HoverText(map.At({3, 3})), "[unknown]");

  // An empty list must also empty the map, so that no step of the former call stays behind.
  map.SetSteps({});
  EXPECT_FALSE(map.At({2, 7}).filled);
  EXPECT_EQ(map.ColorOf({2, 7}, 0), 0x808080u);
}

}  // namespace
