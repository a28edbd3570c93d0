#include "reports/ades_designations.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/orbit_record.h"
#include "reports/track_id.h"

namespace {

TEST(AdesDesignationsTest, SanitizeKeepsOnlyTheDesignationCharacters) {
  struct Case {
    const char* permIn;
    const char* provIn;
    const char* permOut;
    const char* provOut;
  };
  const Case cases[] = {
      {"(433)", "Eros", "433", "Eros"},
      {"1P", "C/2020 F3 (NEOWISE)", "1P", "C/2020 F3 NEOWISE"},
      {"12D7I", "2019  MX1 ", "12D7I", "2019 MX1"},
      {"A-b 9", "P/2005-N3!", "9", "P/2005-N3"},
  };
  for (const Case& c : cases) {
    const AdesDesignations out = SanitizeAdesDesignations(c.permIn, c.provIn);
    EXPECT_EQ(out.permID, c.permOut) << c.permIn;
    EXPECT_EQ(out.provID, c.provOut) << c.provIn;
  }
}

TEST(AdesDesignationsTest, SanitizeKeepsAtMost49Characters) {
  const AdesDesignations out = SanitizeAdesDesignations(std::string(60, '7'), std::string(60, 'x'));
  EXPECT_EQ(out.permID, std::string(49, '7'));
  EXPECT_EQ(out.provID, std::string(49, 'x'));
}

TEST(AdesDesignationsTest, MatchUsesItsOwnTextsBeforeTheOrbit) {
  OrbitRecord orbit;
  orbit.numberText = "(1566)";
  orbit.name = "Icarus";
  EXPECT_FALSE(GetMatchAdesDesignations({}));
  const auto fromOrbit = GetMatchAdesDesignations({"", "", &orbit});
  ASSERT_TRUE(fromOrbit);
  EXPECT_EQ(fromOrbit->permID, "1566");
  EXPECT_EQ(fromOrbit->provID, "Icarus");
  const auto own = GetMatchAdesDesignations({"(99942)", "2004 MN4", &orbit});
  ASSERT_TRUE(own);
  EXPECT_EQ(own->permID, "99942");
  EXPECT_EQ(own->provID, "2004 MN4");
}

TEST(AdesDesignationsTest, OnlyAProvisionalDesignationIsOfferedAsProvID) {
  OrbitRecord provisional, named;
  provisional.name = "2019 MX1";
  named.name = "Apophis";
  EXPECT_TRUE(IsProvisionalDesignation(GetMatchAdesDesignations({"", "", &provisional})->provID));
  EXPECT_FALSE(IsProvisionalDesignation(GetMatchAdesDesignations({"", "", &named})->provID));
}

}  // namespace
