/*
 * Exercises reading of the limits and the copied text. The limit cases form a table of six input
 * fields, the expected message and the limits expected afterwards, which also pins down what a
 * refused input leaves behind.
 */
#include "tools/planner_filter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// In the third case 5 is stored, 91 is refused and the later -95 is not reached, so the other five
// limits keep their defaults.
TEST(PlannerFilterTest, LimitsStopAtTheFirstFieldOutOfRange) {
  const struct {
    std::array<std::string, 6> fields;
    std::optional<std::string> refusal;
    PlannerAltitudeLimits stored;
  } cases[] = {
      {{"-90.00005", "90.00005", "-18", "-12", "20", "90"},
       std::nullopt,
       {-90.00005, 90.00005, -18, -12, 20, 90}},
      {{"0", "45", "-18", "-12", "20", "90.001"},
       "[Max target altitude] must be <= [90.000000]",
       {0, 45, -18, -12, 20, 90}},
      {{"5", "91", "-18", "-12", "20", "-95"},
       "[Max moon altitude] must be <= [90.000000]",
       {5, 90, -90, 90, -90, 90}},
      {{"10", "5", "-90.001", "0", "0", "0"},  // a minimum above its maximum passes
       "[Min sun altitude] must be >= [-90.000000]",
       {10, 5, -90, 90, -90, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields[0] + " " + c.fields[1]);
    // Fresh limits for each case, because values left from an earlier one would hide a field that
    // was not stored.
    PlannerAltitudeLimits limits;
    EXPECT_EQ(ReadAltitudeLimits(c.fields, limits), c.refusal);
    const double got[] = {limits.minMoon, limits.maxMoon,   limits.minSun,
                          limits.maxSun,  limits.minTarget, limits.maxTarget};
    const double want[] = {c.stored.minMoon, c.stored.maxMoon,   c.stored.minSun,
                           c.stored.maxSun,  c.stored.minTarget, c.stored.maxTarget};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
  }
}

TEST(PlannerFilterTest, CopyTakesTheLineFromItsFirstBracket) {
  EXPECT_EQ(CopiedCoordinates("FastFollow: (2024-01-01T00:00:00) [01 02 03.45] [+10 20 30.4]"),
            "[01 02 03.45] [+10 20 30.4]");
  // Without a bracket the message is copied whole.
  EXPECT_EQ(CopiedCoordinates("FastFollow: Object not visible in next 10 minutes."),
            "FastFollow: Object not visible in next 10 minutes.");
  // The length limit applies to a line without a bracket too.
  EXPECT_EQ(CopiedCoordinates(std::string(2000, 'x')).size(), 1023u);
}

}  // namespace
