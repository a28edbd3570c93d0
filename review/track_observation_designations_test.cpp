/*
 * Checks which designations pass unchanged and that names count on from a given or a random start.
 */
#include "review/track_observation_designations.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/printf_text.h"

namespace {

TEST(TrackObservationDesignationsTest, AutomaticProvisionalId) {
  // "C/2020" ends before the needed space, "2019MX1" and "P/2005N3" lack it, and "K19M01X" has no
  // four-digit year.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2019 MX1", "2019 MX1"}, {"P/2005 N3", "P/2005 N3"}, {"C/2020", ""}, {"2019MX1", ""},
      {"K19M01X", ""},          {"P/2005N3", ""},           {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AutomaticProvisionalId(c.in), c.out) << c.in;
}

TEST(TrackObservationDesignationsTest, TrkSubsCountOn) {
  TrkSubCounter counter(42);
  EXPECT_EQ(counter.Next(), "TR0042");
  EXPECT_EQ(counter.Next(), "TR0043");

  TrkSubCounter random;
  const std::string first = random.Next();
  ASSERT_TRUE(std::regex_match(first, std::regex("TR\\d{4}"))) << first;
  // The start is read back from the first name, since the counter does not expose it.
  const int start = std::stoi(first.substr(2));
  EXPECT_LT(start, 10000);
  EXPECT_EQ(random.Next(), PrintfText("TR%04i", start + 1));
}

}  // namespace
