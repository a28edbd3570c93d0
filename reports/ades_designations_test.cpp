#include "reports/ades_designations.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/orbit_record.h"
#include "reports/track_id.h"

namespace {

// Number texts and names as the element files give them.
TEST(AdesDesignationsTest, OnlyNumbersAndProvisionalDesignationsBecomeDesignations) {
  struct Case {
    const char* number;
    const char* name;
    const char* permID;
    const char* provID;
  };
  const Case cases[] = {
      {"(433)", "Eros", "433", ""},
      {"(1566)", "Varnhagen", "1566", ""},
      {"(3708)", "1974 FV1", "3708", "1974 FV1"},
      {"", "2019 MX1", "", "2019 MX1"},
      {"", "2040 P-L", "", "2040 P-L"},
      {"", "C/2023 A3 (Tsuchinshan-ATLAS)", "", "C/2023 A3"},
      {"", "C/2020 F3 (NEOWISE)", "", "C/2020 F3"},
      {"", "P/2019 LD2 (ATLAS)", "", "P/2019 LD2"},
      {"", "P/2020 F12-C", "", "P/2020 F12-C"},
      {"1P", "Halley", "1P", ""},
      {"73P-B", "Schwassmann-Wachmann", "73P-B", ""},
      {"73P-AA", "Schwassmann-Wachmann", "73P-AA", ""},
      {"2I", "Borisov", "2I", ""},
      {"12D7I", "2019  MX1 ", "", ""},
      {"A-b 9", "P/2005-N3!", "", ""},
      {"(433", "C/2023 A3 Tsuchinshan-ATLAS", "", ""},
      {"73P-b", "2019 IA", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " / " + c.name);
    const AdesDesignations out = SanitizeAdesDesignations(c.number, c.name);
    EXPECT_EQ(out.permID, c.permID);
    EXPECT_EQ(out.provID, c.provID);
  }
}

TEST(AdesDesignationsTest, IdentifierForms) {
  struct Case {
    std::string text;
    bool permID, provID, trkSub;
  };
  const Case cases[] = {
      {"433", true, false, true},
      {"73P-B", true, false, true},
      {"2019 MX1", false, true, false},
      {"C/2023 A3", false, true, false},
      {"Eros", false, false, true},
      {"TR0001", false, false, true},
      {"ABCD1234", false, false, true},
      {"ABCD12345", false, false, false},
      {"", false, false, false},
      {std::string(30, '7'), false, false, false},
      {"2019 " + std::string(30, 'A'), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsAdesPermID(c.text), c.permID);
    EXPECT_EQ(IsAdesProvID(c.text), c.provID);
    EXPECT_EQ(IsAdesTrkSub(c.text), c.trkSub);
  }
}

TEST(AdesDesignationsTest, MatchUsesItsOwnTextsBeforeTheOrbit) {
  OrbitRecord orbit;
  orbit.numberText = "(1566)";
  orbit.name = "Icarus";
  EXPECT_FALSE(GetMatchAdesDesignations({}));
  const auto fromOrbit = GetMatchAdesDesignations({"", "", &orbit});
  ASSERT_TRUE(fromOrbit);
  EXPECT_EQ(fromOrbit->permID, "1566");
  EXPECT_EQ(fromOrbit->provID, "");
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
