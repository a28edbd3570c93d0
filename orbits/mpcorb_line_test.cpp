#include "orbits/mpcorb_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orbits/mpcorb_line_fixture.h"

namespace {

using Fields = varnu::test::MpcorbFields;

std::string Line(const Fields& fields) {
  return varnu::test::MpcorbLine(fields);
}
Fields Eros() {
  return varnu::test::ErosFields();
}
Fields With(Fields fields, const Fields& changes) {
  return varnu::test::WithFields(std::move(fields), changes);
}

TEST(MpcorbLineTest, PackedEpochs) {
  struct Case {
    const char* packed;
    int year, month, day;
  };
  const Case kept[] = {
      {"K239D", 2023, 9, 13},  {"k239d", 2023, 9, 13}, {"J9611", 1996, 1, 1},
      {"K24CV", 2024, 12, 31}, {"J5011", 1950, 1, 1},  {"K2410", 2024, 1, 0},
      {"K241#", 2024, 1, 0},
  };
  for (const Case& c : kept) {
    const std::optional<PackedEpoch> epoch = DecodePackedEpoch(c.packed);
    ASSERT_TRUE(epoch) << c.packed;
    EXPECT_EQ(epoch->year, c.year) << c.packed;
    EXPECT_EQ(epoch->month, c.month) << c.packed;
    EXPECT_EQ(epoch->day, c.day) << c.packed;
  }
  // Century not a letter or digit, month a letter after C, month 0, before 1950.
  for (const char* packed : {"#239D", " 239D", "K23D1", "K2301", "J4911", "K23"})
    EXPECT_FALSE(DecodePackedEpoch(packed)) << packed;
}

TEST(MpcorbLineTest, ReadsTheColumnsOfALine) {
  const std::optional<OrbitRecord> r = ParseMpcorbRecord(Line(Eros()), kElementsMpcorb);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->packedDesignation, "00433  ");
  EXPECT_EQ(r->numberText, "   (433)");
  EXPECT_EQ(r->name.substr(0, 5), "Eros ");
  EXPECT_EQ(r->name.size(), 19u);
  EXPECT_FLOAT_EQ(r->absoluteMagnitude, 10.38f);
  EXPECT_FLOAT_EQ(r->slope, 0.46f);
  EXPECT_EQ(r->epochYear, 2023);
  EXPECT_EQ(r->epochMonth, 9);
  EXPECT_EQ(r->epochDay, 13);
  EXPECT_DOUBLE_EQ(r->meanAnomaly, 310.55432);
  EXPECT_DOUBLE_EQ(r->argumentOfPerihelion, 178.92960);
  EXPECT_DOUBLE_EQ(r->ascendingNode, 304.29939);
  EXPECT_DOUBLE_EQ(r->inclination, 10.82847);
  EXPECT_DOUBLE_EQ(r->eccentricity, 0.2227097);
  EXPECT_DOUBLE_EQ(r->meanMotion, 0.55981780);
  EXPECT_DOUBLE_EQ(r->semiMajorAxis, 1.4579673);
  EXPECT_EQ(r->epochJd, 0.0);
  EXPECT_EQ(r->elementType, kElementsMpcorb);
  EXPECT_FALSE(r->positionValid);

  std::vector<OrbitRecord> list;
  ParseMpcorbLine(Line(Eros()), list, kElementsCustom);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].elementType, kElementsCustom);
}

TEST(MpcorbLineTest, SkipsLinesOutsideTheLimits) {
  struct Case {
    const char* what;
    Fields change;
    bool kept;
  };
  const Case cases[] = {
      {"e blank", {{71, "         "}}, false},   {"e zero", {{71, "0.0000000"}}, false},
      {"e 0.99996", {{71, "0.9999600"}}, false}, {"e 0.99995", {{71, "0.9999500"}}, true},
      {"e 0.00001", {{71, "0.0000100"}}, true},  {"M zero", {{27, "  0.00000"}}, false},
      {"M blank", {{27, "         "}}, false},   {"M 360", {{27, "360.00000"}}, true},
      {"M 360.1", {{27, "360.10000"}}, false},   {"century #", {{21, "#"}}, false},
      {"month D", {{24, "D"}}, false},           {"month C", {{24, "C"}}, true},
      {"day unreadable", {{25, "*"}}, true},     {"header text", {{21, "Epoch"}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseMpcorbRecord(Line(With(Eros(), c.change)), kElementsMpcorb).has_value(), c.kept)
        << c.what;
  EXPECT_FALSE(ParseMpcorbRecord("", kElementsMpcorb));
  EXPECT_FALSE(ParseMpcorbRecord("------------------------------\n", kElementsMpcorb));
}

TEST(MpcorbLineTest, ShortLinesLeaveMissingFieldsEmpty) {
  std::string line = Line(Eros()).substr(0, 103) + "\n";
  const std::optional<OrbitRecord> r = ParseMpcorbRecord(line, kElementsMpcorb);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->semiMajorAxis, 1.4579673);
  EXPECT_EQ(r->numberText, "");
  EXPECT_EQ(r->name, "");
}

TEST(MpcorbLineTest, FindOrbLinesCarryTheirReadableDesignation) {
  struct Case {
    const char* designation;
    const char* number;
    const char* name;
  };
  const Case cases[] = {
      {"(12345) = 2010 AB1", "(12345)", "2010 AB1"}, {"  (7)==  Iris   ", "(7)", "Iris"},
      {"(12345 = 2010 AB1", "", "FOInvalid1"},       {"() 2010 AB1", "", "FOInvalid2"},
      {"   2010 AB1     ", "", "2010 AB1"},
  };
  for (const Case& c : cases) {
    const Fields fields =
        With(Eros(), {{151, "  Find_Orb"}, {167, std::string(28, ' ')}, {167, c.designation}});
    const std::optional<OrbitRecord> r = ParseMpcorbRecord(Line(fields), kElementsCustom);
    ASSERT_TRUE(r) << c.designation;
    EXPECT_EQ(r->numberText, c.number) << c.designation;
    EXPECT_EQ(r->name, c.name) << c.designation;
    EXPECT_FLOAT_EQ(r->slope, 0.46f) << c.designation;
  }
}

TEST(MpcorbLineTest, LongFindOrbDesignationsMoveH) {
  // An eight-character designation pushes H one column right: G becomes 0.15 and H is read
  // from columns 13-18.
  const Fields fields =
      With(Eros(), {{1, "K10A01BX"}, {9, "    "}, {13, "17.25 "}, {19, "4"}, {151, "Find_Orb"}});
  const std::optional<OrbitRecord> r = ParseMpcorbRecord(Line(fields), kElementsCustom);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->slope, 0.15f);
  EXPECT_FLOAT_EQ(r->absoluteMagnitude, 17.25f);
  EXPECT_EQ(r->packedDesignation, "K10A01B");

  // The same layout from another program keeps columns 9-13 and 15-19.
  const Fields other = With(fields, {{151, "MPCLINUX"}});
  const std::optional<OrbitRecord> mpc = ParseMpcorbRecord(Line(other), kElementsCustom);
  ASSERT_TRUE(mpc);
  EXPECT_FLOAT_EQ(mpc->absoluteMagnitude, 1.0f);
  EXPECT_FLOAT_EQ(mpc->slope, 0.25f);
}

}  // namespace
