// Which points of an export count as saturated, and the level typed for it.

#include "lightcurves/alcdef_saturation.h"

#include <gtest/gtest.h>

namespace {

TEST(AlcdefSaturationTest, TheLevelIsAWholeNumberInThePixelRange) {
  const struct {
    const char* text;
    int level;  // 0: refused
  } cases[] = {{"65535", 65535}, {"1", 1},  {"52000", 52000}, {"", 0},      {"0", 0},
               {"65536", 0},     {"-5", 0}, {"6e4", 0},       {"50000 ", 0}};
  for (const auto& c : cases) {
    std::string refusal;
    const std::optional<int> level = ReadAlcdefSaturationLevel(c.text, refusal);
    EXPECT_EQ(level.value_or(0), c.level) << c.text;
    EXPECT_EQ(refusal.empty(), c.level != 0) << c.text;
  }
}

std::unique_ptr<PhotoEntry> Entry(double jd, std::optional<std::uint16_t> peak) {
  auto e = std::make_unique<PhotoEntry>();
  e->jd = jd;
  SetFieldText(e->dateText, "day " + std::to_string(static_cast<int>(jd)));
  if (peak) e->obsRecord.emplace().peak = *peak;
  return e;
}

// Points at or above the level count, over every set; one without a record, or read from a
// file made before peaks were kept (0), never does.
TEST(AlcdefSaturationTest, PointsAtOrAboveTheLevelInAnySet) {
  PhotoSetList sets;
  sets.push_back(std::make_unique<PhotoSet>(1));
  sets.back()->entries.push_back(Entry(5, 40000));
  sets.back()->entries.push_back(Entry(4, 0));
  sets.back()->entries.push_back(Entry(3, std::nullopt));
  sets.push_back(std::make_unique<PhotoSet>(2));
  sets.back()->entries.push_back(Entry(9, 50000));
  sets.back()->entries.push_back(Entry(7, 65535));
  const struct {
    int level, saturated, highest;
    const char* first;
  } cases[] = {{65535, 1, 65535, "day 7"},
               {50000, 2, 65535, "day 7"},
               {40000, 3, 65535, "day 5"},
               {1, 3, 65535, "day 5"}};
  for (const auto& c : cases) {
    const AlcdefSaturation found = AlcdefSaturatedPoints(sets, c.level);
    EXPECT_EQ(found.points, 5) << c.level;
    EXPECT_EQ(found.saturated, c.saturated) << c.level;
    EXPECT_EQ(found.highest, c.highest) << c.level;
    EXPECT_EQ(found.firstDate, c.first) << c.level;
  }
  sets.back()->entries.pop_back();
  EXPECT_EQ(AlcdefSaturatedPoints(sets, 60000).saturated, 0);
}

}  // namespace
